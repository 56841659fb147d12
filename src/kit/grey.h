// Grey conversion of RGBA32 or RGB24 pictures to one byte a pixel.
#pragma once

#include <cstdint>

#include "kit/image_view.h"

namespace orv::kit {

// The luma of one pixel: 0.299 R + 0.587 G + 0.114 B in 16-bit fixed point, rounded to
// nearest. The weights sum to exactly one, so a grey pixel keeps its value.
constexpr std::uint8_t GreyOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint8_t>((r * 19595u + g * 38470u + b * 7471u + 32768u) >> 16);
}

// destination: same width and height, 1 byte a pixel; source 3 or 4 bytes a pixel (alpha is
// not read), or 1 (copied). False when the sizes or pixel sizes disagree.
bool ToGrey8(const ImageView& source, const ImageView& destination);

}  // namespace orv::kit
