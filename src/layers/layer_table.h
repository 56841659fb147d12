// Layer table operations: create, delete, choose, swap, configure, and the alpha rewrites.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

// True when the slot's plane can be walked as the image area (ImageHeight rows of RowLength).
bool PlaneCoversImage(const EngineState& s, const LayerSlot& slot);
// The slot `layer` names when that is a number 0..63, else none.
LayerSlot* SlotOrNone(EngineState& s, int layer);
// The current slot when it holds a plane that covers the image area, else none.
LayerSlot* CurrentImageSlot(EngineState& s);

// 1 when the slot holds a cleared plane afterwards. A plane that cannot be had throws, for
// the export to record its text and answer 0.
int CreateLayer(EngineState& s, int layer, int width, int height);
void DeleteLayer(EngineState& s, int layer);
void SetLayer(EngineState& s, int layer);
void SwapLayers(EngineState& s, int a, int b);
void SetLayerOptions(EngineState& s, int layer, int visible, int alphaLock, int opacityPercent, const char* name);
void RecomputeTopLayer(EngineState& s);

void SetLayerAlpha(LayerSlot& slot, std::uint16_t alpha);
void NormalizeLayerAlpha(LayerSlot& slot);
void InvertAlpha(LayerSlot& slot);
void InvertAlphaRGBA32(std::uint8_t* buffer, std::size_t pixels);
void SetColorAlpha(EngineState& s, int red, int green, int blue);
int SetInNewRGBA(EngineState& s);

}  // namespace orv
