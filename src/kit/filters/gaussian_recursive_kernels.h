// The builds of the recursive Gaussian's two passes: see gaussian_recursive_loops.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::kit::gaussian_recursive {

// Lines filtered side by side in one call, at every level.
inline constexpr int kLines = 32;

// y[n] = B x[n] + b1 y[n-1] + b2 y[n-2] + b3 y[n-3], forward and then backward, in single
// precision; the backward pass's start values at the far end come from the forward pass's
// last three through M, in double precision.
struct Coefficients {
    float B, b1, b2, b3;
    double exactB;
    double M[3][3];
};

// Along the rows: kLines lines from `firstLine`, line y * bpp + c being channel c of row y,
// each filtered over the row and stored in 1/256 levels into row y of `across`. Lines past
// the picture's last repeat their channel of the last row and are stored into `spare`.
struct AlongJob {
    const Coefficients* f;
    const std::uint8_t* source;
    std::ptrdiff_t sourceRowBytes;
    int width, height, bpp, firstLine;
    std::uint16_t* across;
    std::ptrdiff_t acrossStride;  // values from one row to the next
    float* work;                  // width * kLines values of room
    std::uint16_t* spare;         // width * bpp values of room
};

// Down the columns: kLines adjacent values of `across` from its first row to its last (all of
// them there: the rows are padded), rounded into `out`. Only the first `count` values of each
// row are written, and of those only the channels in `mask`; the first is of `firstChannel`.
struct DownJob {
    const Coefficients* f;
    const std::uint16_t* across;
    std::ptrdiff_t acrossStride;
    int height;
    std::uint8_t* out;
    std::ptrdiff_t outRowBytes;
    int count, bpp, mask, firstChannel;
    float* work;  // height * kLines values of room
};

using AlongFn = void (*)(const AlongJob& job);
using DownFn = void (*)(const DownJob& job);
void AlongScalar(const AlongJob& job);
void AlongAvx2(const AlongJob& job);
void DownScalar(const DownJob& job);
void DownAvx2(const DownJob& job);

}  // namespace orv::kit::gaussian_recursive
