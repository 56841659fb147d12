// Vector forms of the resampler's two hottest loops (8-bit RGBA across, 8-bit down), used
// when the processor has AVX2. They give exactly the results of the plain loops in
// resample_rows.cpp: the same integer products and sums, the same rounding shifts, and
// clamps to the same ranges (the intermediate to the 16-bit range, the output to 0..255).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/buffer.h"
#include "kit/resample_rows.h"

namespace orv::kit::resample_detail {

// The across table laid out for the vector loop: taps in groups of four, each output's run
// moved left (with zero weights in front) so that every group's four pixels lie inside the
// row, and each group's weights spread as (w0 w1) x 4, (w2 w3) x 4.
struct AcrossPlan {
    bool usable = false;
    Buffer<int> first;   // source pixel of each output's first group
    Buffer<int> groups;  // groups of four taps of each output
    Buffer<int> offset;  // first weight group of each output, in groups
    Buffer<std::int16_t> weights;
};

// None (usable false) without AVX2, or when a run cannot be laid inside the row.
AcrossPlan MakeAcrossPlan(const AxisTaps& across, int sourceWidth);

// One RGBA32 row across with the plan, clamped to -32768..32767.
void AcrossRGBA8Vector(const std::uint8_t* src, std::int16_t* out, const AcrossPlan& plan, int outputs);

// Weighs n 16-bit rows into `count` bytes; false (nothing written) without AVX2.
bool DownNarrowVector(const std::int16_t* const* rows, const std::int16_t* w, int n, std::uint8_t* out,
                      std::size_t count);

// Test hook: false makes the resampler run the plain loops only, so tests can compare.
void UseVectorLoops(bool on);

}  // namespace orv::kit::resample_detail
