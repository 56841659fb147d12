// The four whole-image 8-bit work buffers of image processing.
#pragma once

#include <cstdint>

#include "kit/buffer.h"

namespace orv {

struct ProcessingBuffers {
    kit::Buffer<std::uint8_t> SrcBuffer32;  // RGBA32, rows of ImageWidth * 4 at allocation time
    kit::Buffer<std::uint8_t> DstBuffer32;
    kit::Buffer<std::uint8_t> SrcBuffer24;  // RGB24, rows of ImageWidth * 3
    kit::Buffer<std::uint8_t> DstBuffer24;
};

}  // namespace orv
