// One row of the unsharp mask's sharpening step, written once and built per level
// (unsharp_row_scalar.cpp, unsharp_row_avx2.cpp): with the detail d = v - B, the value
// becomes v + gain d, rounded, where |d| reaches the limit, and stays v elsewhere. v is a whole
// number, so choosing it before the rounding gives it back unchanged.
#pragma once

#include "kit/filters/float_lanes.h"
#include "kit/sharpen/unsharp_row_kernels.h"

namespace orv::kit::unsharp_rows {
namespace {

using namespace float_lanes;

[[gnu::always_inline]] inline float Sharpened(float v, float blurred, float gain, float limit) {
    const float detail = v - blurred;
    return (detail < 0.0f ? -detail : detail) < limit ? v : v + gain * detail;
}

void Row(const std::uint8_t* source, std::uint8_t* blurred, std::size_t values, float gain, float limit) {
    std::size_t i = 0;
    for (; i + kLanes <= values; i += kLanes) {
        const FV v = __builtin_convertvector(LoadBytes(source + i), FV);
        const FV detail = v - __builtin_convertvector(LoadBytes(blurred + i), FV);
        const FV size = detail < 0.0f ? -detail : detail;
        Round(size < limit ? v : v + Splat(gain) * detail, blurred + i);
    }
    for (; i < values; ++i) blurred[i] = Round(Sharpened(source[i], blurred[i], gain, limit));
}

}  // namespace
}  // namespace orv::kit::unsharp_rows
