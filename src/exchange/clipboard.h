// Copying the current layer, a rectangle of it or a host picture to the desktop clipboard, and
// reading the clipboard's picture into the staging picture or straight into the current layer.
//
// Copies weigh the alpha by the mask while it is active. What goes out stays on offer after the
// call, as PNG and as BMP (the 32-bit bottom-up DIB the kit writes, with its file header). A
// paste takes PNG, else BMP, of at most 10000 pixels a side; when the clipboard holds this
// process's own copy it is taken directly. With no clipboard (no display) copies change nothing
// and reads find nothing.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

// The image area of the current layer; nothing without a current layer covering the image.
void ToClipboard(EngineState& s);

// A packed width x height RGBA32 host picture. While the mask is active its alpha is first
// weighed in the host's buffer, in place, where the picture covers the image (pixels beyond it
// keep theirs). Nothing for a null picture, a side below 1, or a picture whose bitmap would
// exceed 32-bit sizes.
void RGBA32ToClipboard(EngineState& s, std::uint8_t* rgba, int width, int height);

// Columns min(x1, x2) to max(x1, x2) - 1 and rows min(y1, y2) to max(y1, y2) - 1 of the current
// layer (corners in either order), clipped to the image. Nothing when no pixel is left.
void ToClipboardRect(EngineState& s, int x1, int y1, int x2, int y2);

// Fills the staging picture with the clipboard's picture. False, the staging picture as it was,
// when there is none (or "CreateNewRGBA Excpt" when its pixels cannot be allocated).
bool FromClipboard(EngineState& s);

// Pastes the clipboard's picture into the current layer with its top-left corner at (x, y),
// through the mask. The staging picture is left empty in every case, with the clipboard
// picture's size when there was one. False, the layer unchanged, when there is no picture or no
// current layer covering the image.
bool FromClipboardInto(EngineState& s, int x, int y);

// Frees the memory a copy kept for the next one (the picture the clipboard let go of last).
void ReleaseSpareCopyMemory() noexcept;

}  // namespace orv
