// The prepared shape of a dab: the tip plane, the five grit maps with the one in use, and the
// paper texture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kit/buffer.h"

namespace orv {

inline constexpr int kGritMapCount = 5;

// A position in one grit map: which map (-1 for none) and the byte offset into it.
struct GritCursor {
    int map = -1;
    std::size_t offset = 0;
};

struct TipState {
    kit::Buffer<std::uint16_t> TipPlane;                            // s * s coverage values
    std::array<kit::Buffer<std::uint8_t>, kGritMapCount> GritMaps;  // (s + 25)^2 bytes each
    GritCursor GritInUse;
    kit::Buffer<std::uint8_t> Texture;  // ImageWidth * ImageHeight bytes (4..250), or none
};

}  // namespace orv
