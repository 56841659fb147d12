// The median of every (2r + 1)^2 window, edges extended, into a packed result: the sliding
// histogram shared by the median filter and the filters built on it (dust and scratches,
// despeckle's fallback, the watercolour washes).
#pragma once

#include <cstdint>

#include "kit/image_view.h"

namespace orv::kit {

// result: width * bytesPerPixel values a row, packed. r >= 0.
void MedianOfWindows(const ImageView& source, int r, std::uint8_t* result);

}  // namespace orv::kit
