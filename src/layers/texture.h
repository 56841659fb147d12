// The paper texture: one byte per image pixel (4..250) made from a layer's brightness. While
// it exists it weakens every dab pixel and every mask-weighted load by the byte under it.
#pragma once

#include "engine/engine_state.h"

namespace orv {

// Builds (or overwrites in place) the Texture from the slot's luminance. A slot that is empty
// or smaller than the image leaves everything as it was.
void CreateTexture(EngineState& s, int layer);
void DeleteTexture(EngineState& s);

}  // namespace orv
