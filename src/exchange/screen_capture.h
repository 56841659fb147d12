// The whole screen into the staging picture, or pasted into the current layer.
#pragma once

#include "engine/engine_state.h"

namespace orv {

// Fills the staging picture with the screen, every alpha 255. False when there is no screen to
// read (no display) or its pixels cannot be read: the staging picture is as it was, or, when
// the server failed part-way, without pixels (its size the screen's). Staging pixels that
// cannot be allocated record "CreateNewRGBA Excpt".
bool ScreenCapture(EngineState& s);

// Captures the screen and pastes it at (0, 0) into the current layer through the mask; the
// staging picture is left empty in every case. False, the layer unchanged, when nothing was
// captured or there is no current layer covering the image.
bool ScreenCaptureInto(EngineState& s);

}  // namespace orv
