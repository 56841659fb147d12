// The four whole-image 8-bit work buffers of image processing, and the kit's start and stop.
//
// Each buffer is sized for the image at the moment it is allocated. An allocation always
// releases the previous array first, so a failure leaves the buffer none.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

void IPLInit(EngineState& s);
void IPLExit(EngineState& s);

void AllocSrcBuffer32(EngineState& s);
void AllocDstBuffer32(EngineState& s);
void AllocSrcBuffer24(EngineState& s);
void AllocDstBuffer24(EngineState& s);
void SetSrcBuffer32(EngineState& s, const std::uint8_t* rgba);
void UpdateSrcBuffer32(EngineState& s);

// True when the buffer exists at the present image size (an image resized since it was made
// leaves it too small or too large for what the operations walk).
bool Buffer32Ready(const EngineState& s, const kit::Buffer<std::uint8_t>& b);
bool Buffer24Ready(const EngineState& s, const kit::Buffer<std::uint8_t>& b);

}  // namespace orv
