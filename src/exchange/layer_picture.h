// 8-bit pictures out of and into the current layer, for the clipboard and the screen capture.
//
// Both do in one pass over the layer's rows what the working copy does in several (the layer to
// SrcBuffer32, the mask into its alpha, a crop; or an overlay into SrcBuffer32 and the
// mask-weighted load of all of it), with the same result and no image-sized buffer.
#pragma once

#include "engine/engine_state.h"
#include "kit/geometry.h"
#include "kit/image_view.h"

namespace orv {

// Weighs the alpha of each pixel of an RGBA32 picture by the mask where the picture, laid with
// its top-left corner at (left, top) of the image, covers the image; pixels beyond it keep
// their alpha. Nothing unless MaskActive is set and the mask is there. The weight is
// MaskedAlpha's, except that a fully selected pixel keeps its alpha: a copy of an opaque layer
// with nothing masked must come out opaque, not at 254.
void WeighAlphaByMask(const EngineState& s, const kit::ImageView& picture, int left, int top);

// Writes the high bytes of `rect` of the current layer (which must lie inside the image) into
// `picture`, an RGBA32 picture of the rectangle's size, its alpha weighed as WeighAlphaByMask
// does. False, nothing written, without a current layer covering the image, for an empty
// rectangle or a picture of another size.
bool CurrentLayerPicture(EngineState& s, const kit::PixelRect& rect, const kit::ImageView& picture);

// The paste: the image area of the current layer as 8 bits, `picture` laid over it with its
// top-left corner at (x, y) (what falls outside the image is dropped), loaded back whole through
// the mask. False, the layer unchanged, without a current layer covering the image or for an
// empty picture. Throws std::bad_alloc (then rows already done stay done).
bool PasteIntoCurrentLayer(EngineState& s, const kit::ImageView& picture, int x, int y);

}  // namespace orv
