// The builds of one row of the linear motion blur: see motion_row_loops.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::kit::motion_rows {

struct RowJob {
    const float* const* taps;  // each tap's first value: its padded source line, moved by its offset
    const float* weights;      // each tap's weight
    int tapCount;
    std::size_t values;   // width * bpp
    const float* source;  // the row's own values, as floats
    float mix;            // q: out = v + q (blur - v)
    std::uint8_t* out;
};

using RowFn = void (*)(const RowJob& job);
void MotionRowScalar(const RowJob& job);
void MotionRowAvx2(const RowJob& job);

}  // namespace orv::kit::motion_rows
