// One row of the linear motion blur, written once and built per level (motion_row_scalar.cpp,
// motion_row_avx2.cpp): each output's sum of weighted taps stays in a register across all the
// taps, which it sees in the kernel's order with the same single-precision operations, so
// every build gives the same bits; then the mix with the source, rounded.
#pragma once

#include "kit/filters/float_lanes.h"
#include "kit/filters/motion_row_kernels.h"

namespace orv::kit::motion_rows {
namespace {

using namespace float_lanes;

[[gnu::always_inline]] inline FV BlurV(const RowJob& job, std::size_t i) {
    FV sum = FV{};
    for (int t = 0; t < job.tapCount; ++t) sum += Splat(job.weights[t]) * LoadF(job.taps[t] + i);
    return sum;
}

void Row(const RowJob& job) {
    const std::size_t n = job.values;
    const float q = job.mix;
    std::size_t i = 0;
    for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
        const FV a = BlurV(job, i), b = BlurV(job, i + kLanes);
        const FV va = LoadF(job.source + i), vb = LoadF(job.source + i + kLanes);
        Round(va + Splat(q) * (a - va), job.out + i);
        Round(vb + Splat(q) * (b - vb), job.out + i + kLanes);
    }
    for (; i < n; ++i) {
        float sum = 0.0f;
        for (int t = 0; t < job.tapCount; ++t) sum += job.weights[t] * job.taps[t][i];
        const float v = job.source[i];
        job.out[i] = Round(v + q * (sum - v));
    }
}

}  // namespace
}  // namespace orv::kit::motion_rows
