// The compositor: lays one RGBA64 plane over another under a blend kind, an opacity, an
// optional layer mask and a keep-alpha flag. The merges, the paint layer and the effects all
// go through CompositeLayer; the view applies the same arithmetic over an opaque backdrop.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"
#include "kit/image_view.h"

namespace orv {

// An RGBA64 plane: width and height in pixels, stride in 16-bit values (4 per pixel).
using Plane64 = kit::PlaneView<std::uint16_t>;
using ConstPlane64 = kit::PlaneView<const std::uint16_t>;

inline constexpr int kMaskModeLayerMask = 34;

// Composites the area of width x height pixels at (x0, y0): each source pixel at (x, y) is laid
// over the destination pixel at (x, y) of `destination`, read and written in place. The layer
// mask is read at (x, y) too, and only when it is not empty and maskMode is 34. `opacity` is in
// 256ths (values outside 0..256 are held to that range); keepAlpha not 0 leaves every
// destination alpha unchanged. Kinds outside 0..36 mix like kind 0.
//
// The area is clipped to what the source, the destination and (when used) the mask hold, so
// no argument reaches memory outside them; an empty area does nothing. The source and the
// destination may be the same plane.
void CompositeLayer(ConstPlane64 source, int x0, int y0, int width, int height, ConstPlane64 maskLayer,
                    Plane64 destination, int kind, int maskMode, int opacity, std::uint8_t keepAlpha);

// One row of CompositeLayer: `pixels` contiguous pixels of source (and of the layer mask, when
// not null) over as many of destination, with opacity already in 0..256. The view lays its
// layers with it over an opaque row; it sets opaqueDestination (with keepAlpha), which promises
// that every destination alpha is 0xFFFF and lets the loops skip the backdrop step.
void CompositeSpan(int kind, const std::uint16_t* source, const std::uint16_t* mask, std::uint16_t* destination,
                   int pixels, std::uint32_t opacity, bool keepAlpha, bool opaqueDestination);

// The image area of a slot (ImageWidth x ImageHeight at RowLength), or an empty view when the
// slot has no plane or its plane is smaller than the image.
ConstPlane64 ImageAreaOf(const EngineState& s, const LayerSlot& slot);
Plane64 ImageAreaOf(const EngineState& s, LayerSlot& slot);

// The layer mask that applies to `layer` in a merge, with its mask mode: the plane of slot
// layer + 1 when layer < TopLayer (as unsigned numbers) and that slot is a visible "Layer Mask"
// layer with a plane covering the image; otherwise an empty view and mode 0.
struct LayerMaskChoice {
    ConstPlane64 plane;
    int maskMode = 0;
};
LayerMaskChoice LayerMaskFor(const EngineState& s, int layer);

// ORV_MergeLayer: the slot `layer` over the slot `targetLayer`, whole image, under the layer's
// own kind and opacity. Does nothing without an image, for numbers outside 0..63 or for slots
// whose planes do not cover the image.
void MergeLayer(EngineState& s, int layer, int targetLayer);
// ORV_MergeLayerInto: the same onto an image-sized RGBA64 plane the host lends.
void MergeLayerInto(EngineState& s, int layer, std::uint16_t* plane);

}  // namespace orv
