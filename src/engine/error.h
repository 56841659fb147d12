// The error text the host reads with ORV_GetLastError, and (failure_texts.h) what it says.
#pragma once

#include "engine/engine_state.h"
#include "engine/failure_texts.h"

namespace orv {

// Copies at most 511 characters of `text` (none counts as empty) into LastError and pads the
// 512-byte field with NUL.
void SetLastError(EngineState& s, const char* text);

}  // namespace orv
