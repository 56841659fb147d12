// The four whole-image 8-bit work buffers of image processing, and the kit's start and stop.
//
// Each buffer is sized for the image at the moment it is allocated. An allocation always
// releases the previous array first, so a failure leaves the buffer none.
//
// The buffers are the member group this file owns: what works on them alone takes
// ProcessingBuffers& (or one buffer) and the image's size, not the whole EngineState, so that
// a test can build them without the engine. Only the source buffers' copies of the current
// layer need the state around them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine_state.h"
#include "kit/image_view.h"
#include "process/processing_buffers.h"

namespace orv {

void IPLInit();
void IPLExit();

// Releases `buffer` and makes it anew for the image at `bytesPerPixel` bytes a pixel (an
// image of no pixels gives a buffer of no array).
void AllocImageBuffer(kit::Buffer<std::uint8_t>& buffer, ImageSize image, std::size_t bytesPerPixel);
void AllocDstBuffer32(ProcessingBuffers& p, ImageSize image);
void AllocDstBuffer24(ProcessingBuffers& p, ImageSize image);
// Copies an image-sized RGBA32 picture into SrcBuffer32 when that is there at the image's size.
void SetSrcBuffer32(ProcessingBuffers& p, ImageSize image, const std::uint8_t* rgba);

// True when the buffer exists at the image's size (an image resized since it was made leaves
// it too small or too large for what the operations walk).
bool Buffer32Ready(const kit::Buffer<std::uint8_t>& b, ImageSize image);
bool Buffer24Ready(const kit::Buffer<std::uint8_t>& b, ImageSize image);
// A 32-bit buffer as a picture of the image's size; empty when it is not ready.
kit::ImageView Picture32(kit::Buffer<std::uint8_t>& b, ImageSize image);

// The same readiness for code that holds the whole state.
bool Buffer32Ready(const EngineState& s, const kit::Buffer<std::uint8_t>& b);
bool Buffer24Ready(const EngineState& s, const kit::Buffer<std::uint8_t>& b);

// The source buffers, made from (or brought up to date with) the current layer.
void AllocSrcBuffer32(EngineState& s);
void AllocSrcBuffer24(EngineState& s);
void UpdateSrcBuffer32(EngineState& s);

}  // namespace orv
