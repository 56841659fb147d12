// The image's lifecycle: creating, resizing and deleting every image- and tool-sized buffer.
#pragma once

#include "engine/engine_state.h"

namespace orv {

// Out-of-range sides (below 0 or above 10000) become 100; 0 is accepted.
int ClampImageSide(int side);

void CreateImage(EngineState& s, void* hostWindow, int width, int height, int toolBufferSize, int reserved);
void NewSize(EngineState& s, void* hostWindow, int width, int height, int toolBufferSize, int reserved);
void DeleteImage(EngineState& s);

int LayerCount(const EngineState& s);

}  // namespace orv
