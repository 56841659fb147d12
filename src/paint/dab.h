// The dab renderer: one dab of the current tool centred on an image pixel, into the paint
// layer when one exists, else into the current layer, or into the mask in mask-maker mode.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

// Grows DirtyRect by the rectangle l, t, r, b (inclusive), clamped to the image.
void WidenDirtyRect(EngineState& s, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b);

// The plane dabs paint into: the paint layer's when it exists, else the current layer's;
// none when neither covers the image.
std::uint16_t* PaintTargetPlane(EngineState& s);

// Paints one dab at image pixel (x, y) and clears the one-shot switches. Without an image, a
// built tool (Size within the tool buffers) or a target (a paint layer, a current layer of
// the image's size, or the mask in mask-maker mode) nothing is drawn or changed but the
// switches, which are cleared all the same.
void DrawDabGrit(EngineState& s, int x, int y);

}  // namespace orv
