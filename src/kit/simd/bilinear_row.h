// The builds of one row of bilinear blends of four-byte pixels: see bilinear_row_loops.h.
#pragma once

#include <cstdint>

namespace orv::kit::bilinear_row {

// Pixel x of the row blends the taps a[x], b[x] (left and right, above) and c[x], d[x] (below)
// by the fractions fx[x], fy[x] in 1/256 (0..256), into out + 4x.
struct RowJob {
    const std::uint8_t* const* a;
    const std::uint8_t* const* b;
    const std::uint8_t* const* c;
    const std::uint8_t* const* d;
    const std::uint16_t* fx;
    const std::uint16_t* fy;
    int count;
    std::uint8_t* out;
};

using RowFn = void (*)(const RowJob& job);
void BilinearRowScalar(const RowJob& job);
void BilinearRowSse2(const RowJob& job);
void BilinearRowAvx2(const RowJob& job);

}  // namespace orv::kit::bilinear_row
