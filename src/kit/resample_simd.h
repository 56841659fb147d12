// Vector forms of the resampler's two hottest loops (8-bit RGBA across, 8-bit down), built
// for AVX2 (resample_avx2.cpp) and used where the active level has them. They give exactly
// the results of the plain loops in resample_rows.cpp: the same integer products and sums,
// the same rounding shifts, and clamps to the same ranges (the intermediate to the 16-bit
// range, the output to 0..255).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/buffer.h"
#include "kit/resample_rows.h"

namespace orv::kit::resample_detail {

// The plan's arrays as the vector build reads them.
struct AcrossRun {
    const int* first;
    const int* groups;
    const int* offset;
    const std::int16_t* weights;
};

using AcrossFunction = void (*)(const std::uint8_t* src, std::int16_t* out, const AcrossRun& plan, int outputs);

// The across table laid out for the vector loop: taps in groups of four, each output's run
// moved left (with zero weights in front) so that every group's four pixels lie inside the
// row, and each group's weights spread as (w0 w1) x 4, (w2 w3) x 4; and the build that reads
// it, chosen when the plan is made.
struct AcrossPlan {
    bool usable = false;
    Buffer<int> first;   // source pixel of each output's first group
    Buffer<int> groups;  // groups of four taps of each output
    Buffer<int> offset;  // first weight group of each output, in groups
    Buffer<std::int16_t> weights;
    AcrossFunction across = nullptr;
};

// None (usable false) where the active level has no vector loop across, or when a run cannot
// be laid inside the row.
AcrossPlan MakeAcrossPlan(const AxisTaps& across, int sourceWidth);

// One RGBA32 row across with a usable plan, clamped to -32768..32767.
void AcrossRGBA8Vector(const std::uint8_t* src, std::int16_t* out, const AcrossPlan& plan, int outputs);

// Weighs n 16-bit rows into `count` bytes; false (nothing written) where the active level has
// no vector loop down.
bool DownNarrowVector(const std::int16_t* const* rows, const std::int16_t* w, int n, std::uint8_t* out,
                      std::size_t count);

// The AVX2 builds.
void AcrossRGBA8Avx2(const std::uint8_t* src, std::int16_t* out, const AcrossRun& plan, int outputs);
void DownNarrowAvx2(const std::int16_t* const* rows, const std::int16_t* w, int n, std::uint8_t* out,
                    std::size_t count);

}  // namespace orv::kit::resample_detail
