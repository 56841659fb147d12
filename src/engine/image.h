// The image's lifecycle: creating, resizing and deleting every image- and tool-sized buffer.
#pragma once

#include "engine/engine_state.h"

namespace orv {

// Out-of-range sides (below 0 or above 10000) become 100; 0 is accepted.
int ClampImageSide(int side);

// A failed allocation ends CreateImage or NewSize where it happens, the state as far as it got;
// the export records the text. DeleteImage only releases and cannot fail.
void CreateImage(EngineState& s, void* hostWindow, int width, int height, int toolBufferSize, int reserved);
void NewSize(EngineState& s, void* hostWindow, int width, int height, int toolBufferSize, int reserved);
void DeleteImage(EngineState& s);

int LayerCount(const EngineState& s);

}  // namespace orv
