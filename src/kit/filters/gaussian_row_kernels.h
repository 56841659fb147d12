// The builds of one output row of the exact Gaussian kernel: see gaussian_row_loops.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::kit::gaussian_rows {

struct RowJob {
    const std::uint8_t* const* rows;  // 2k + 1 source rows, the output's own at [k]
    const float* weights;             // k + 1: the centre's, then each distance's
    int k, bpp, mask;                 // mask: the channels written (all of them: 2^bpp - 1)
    std::size_t values;               // width * bpp
    float* line;                      // (width + 2k) * bpp values of room
    std::uint8_t* out;
};

using RowFn = void (*)(const RowJob& job);
void GaussianRowScalar(const RowJob& job);
void GaussianRowAvx2(const RowJob& job);

}  // namespace orv::kit::gaussian_rows
