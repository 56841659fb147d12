// One output row of the exact Gaussian kernel, written once and built per level
// (gaussian_row_scalar.cpp, gaussian_row_avx2.cpp) on the vectors of float_lanes.h: the
// weighted sum down the columns into a float line, its ends extended, then the weighted sum
// along it, rounded into the destination. The kernel is symmetric, so each weight takes the
// pair of values at its distance on both sides. Each sum stays in a register across all the
// weights, in both passes; every value sees the weights in the same order and the same
// single-precision operations, so every build gives the same bits.
#pragma once

#include <cstring>

#include "kit/filters/float_lanes.h"
#include "kit/filters/gaussian_row_kernels.h"

namespace orv::kit::gaussian_rows {
namespace {

using namespace float_lanes;

// The weighted sum down the columns at value i.
[[gnu::always_inline]] inline float Down(const RowJob& job, std::size_t i) {
    const int k = job.k;
    float sum = job.weights[0] * job.rows[k][i];
    for (int j = 1; j <= k; ++j) sum += job.weights[j] * static_cast<float>(job.rows[k - j][i] + job.rows[k + j][i]);
    return sum;
}
[[gnu::always_inline]] inline FV DownV(const RowJob& job, std::size_t i) {
    const int k = job.k;
    FV sum = Splat(job.weights[0]) * __builtin_convertvector(LoadBytes(job.rows[k] + i), FV);
    for (int j = 1; j <= k; ++j)
        sum += Splat(job.weights[j]) *
            __builtin_convertvector(LoadBytes(job.rows[k - j] + i) + LoadBytes(job.rows[k + j] + i), FV);
    return sum;
}

// The weighted sum along the line at value i (c points at the line's first real value).
[[gnu::always_inline]] inline float Along(const RowJob& job, const float* c, std::size_t i) {
    float sum = job.weights[0] * c[i];
    for (int j = 1; j <= job.k; ++j) {
        const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(j) * job.bpp;
        sum += job.weights[j] * (c[static_cast<std::ptrdiff_t>(i) - d] + c[static_cast<std::ptrdiff_t>(i) + d]);
    }
    return sum;
}
[[gnu::always_inline]] inline FV AlongV(const RowJob& job, const float* c, std::size_t i) {
    FV sum = Splat(job.weights[0]) * LoadF(c + i);
    for (int j = 1; j <= job.k; ++j) {
        const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(j) * job.bpp;
        sum += Splat(job.weights[j]) *
            (LoadF(c + static_cast<std::ptrdiff_t>(i) - d) + LoadF(c + static_cast<std::ptrdiff_t>(i) + d));
    }
    return sum;
}

void Row(const RowJob& job) {
    const int k = job.k, bpp = job.bpp;
    const std::size_t n = job.values;
    float* centre = job.line + static_cast<std::size_t>(k) * bpp;
    // Down the columns, four vectors at a time so that four sums are in flight.
    std::size_t i = 0;
    for (; i + 4 * kLanes <= n; i += 4 * kLanes) {
        const FV a = DownV(job, i), b = DownV(job, i + kLanes), c = DownV(job, i + 2 * kLanes),
                 d = DownV(job, i + 3 * kLanes);
        std::memcpy(centre + i, &a, sizeof a);
        std::memcpy(centre + i + kLanes, &b, sizeof b);
        std::memcpy(centre + i + 2 * kLanes, &c, sizeof c);
        std::memcpy(centre + i + 3 * kLanes, &d, sizeof d);
    }
    for (; i < n; ++i) centre[i] = Down(job, i);
    for (int x = 0; x < k; ++x)
        for (int c = 0; c < bpp; ++c) {
            job.line[static_cast<std::size_t>(x) * bpp + c] = centre[c];
            centre[n + static_cast<std::size_t>(x) * bpp + c] = centre[n - bpp + c];
        }
    // Along the line, two vectors at a time.
    std::uint8_t* out = job.out;
    i = 0;
    if (job.mask == (1 << bpp) - 1) {
        for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
            const FV a = AlongV(job, centre, i), b = AlongV(job, centre, i + kLanes);
            Round(a, out + i);
            Round(b, out + i + kLanes);
        }
        for (; i < n; ++i) out[i] = Round(Along(job, centre, i));
        return;
    }
    for (i = 0; i < n; ++i)
        if (job.mask >> (i % static_cast<std::size_t>(bpp)) & 1) out[i] = Round(Along(job, centre, i));
}

}  // namespace
}  // namespace orv::kit::gaussian_rows
