// The one 16-bit mask: 0xFFFF lets a change through, 0 protects, values between weigh it.
#pragma once

#include <cstdint>

#include "kit/buffer.h"

namespace orv {

struct MaskState {
    kit::Buffer<std::uint16_t> MaskPlane;  // ImageWidth * ImageHeight values, rows of ImageWidth
    std::uint8_t MaskActive = 0;
};

}  // namespace orv
