// The four whole-image 8-bit work buffers of image processing, and the image size they are
// measured against.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/buffer.h"

namespace orv {

// The image's width and height as the processing buffers (and the effects working on them)
// see it; EngineState::Size() gives the present one.
struct ImageSize {
    int width = 0;
    int height = 0;

    std::size_t pixels() const noexcept { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
};

struct ProcessingBuffers {
    kit::Buffer<std::uint8_t> SrcBuffer32;  // RGBA32, rows of ImageWidth * 4 at allocation time
    kit::Buffer<std::uint8_t> DstBuffer32;
    kit::Buffer<std::uint8_t> SrcBuffer24;  // RGB24, rows of ImageWidth * 3
    kit::Buffer<std::uint8_t> DstBuffer24;
};

}  // namespace orv
