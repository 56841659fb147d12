// One row of bilinear blends of four-byte pixels against Ops, kLanes / 4 pixels a step, each
// byte exactly as the scalar formula gives it:
//
//     top = a (256 - fx) + b fx,  bottom = c (256 - fx) + d fx        (each at most 65280)
//     out = (top (256 - fy) + bottom fy + 32768) >> 16
//
// The first line fits 16-bit lanes as it is. For the second, top and bottom are split into
// high and low bytes (t = 256 th + tl): with H = th (256 - fy) + bh fy and L = tl (256 - fy) +
// bl fy (each at most 65280), the sum is 256 H + L + 32768, so
//
//     out = (H + (L >> 8) + 128) >> 8,
//
// the floor of a floor being the floor of the whole; H + (L >> 8) is at most 65280, since
// 256 H + L is at most 65280 * 256, so the 16-bit sum never wraps.
//
// Include after exactly one ops_*.h, in that level's file.
#pragma once

#include <cstdint>
#include <cstring>

#include "kit/simd/bilinear_row.h"

namespace orv::kit::bilinear_row {
namespace {

using simd::Ops;
using V = Ops::V;
constexpr int kStep = Ops::kLanes / 4;  // pixels a vector

[[gnu::always_inline]] inline void Blend(const std::uint8_t* const* a, const std::uint8_t* const* b,
                                         const std::uint8_t* const* c, const std::uint8_t* const* d,
                                         const std::uint16_t* fx, const std::uint16_t* fy, std::uint8_t* out) {
    const V whole = Ops::Splat(256), lowByte = Ops::Splat(0xFF);
    const V wx = Ops::SpreadPerPixel(fx), wy = Ops::SpreadPerPixel(fy);
    const V vx = Ops::Sub(whole, wx), vy = Ops::Sub(whole, wy);
    const V top = Ops::Add(Ops::MulLo(Ops::LoadPixels(a), vx), Ops::MulLo(Ops::LoadPixels(b), wx));
    const V bottom = Ops::Add(Ops::MulLo(Ops::LoadPixels(c), vx), Ops::MulLo(Ops::LoadPixels(d), wx));
    const V high = Ops::Add(Ops::MulLo(Ops::Shr<8>(top), vy), Ops::MulLo(Ops::Shr<8>(bottom), wy));
    const V low = Ops::Add(Ops::MulLo(Ops::And(top, lowByte), vy), Ops::MulLo(Ops::And(bottom, lowByte), wy));
    const V sum = Ops::Add(Ops::Add(high, Ops::Shr<8>(low)), Ops::Splat(128));
    Ops::StoreSaturatedBytes(out, Ops::Shr<8>(sum));
}

inline void Row(const RowJob& job) {
    int x = 0;
    for (; x + kStep <= job.count; x += kStep)
        Blend(job.a + x, job.b + x, job.c + x, job.d + x, job.fx + x, job.fy + x, job.out + 4 * x);
    if (x == job.count) return;
    // The last few pixels through a full step: the missing ones repeat the row's last pixel.
    const std::uint8_t *a[kStep], *b[kStep], *c[kStep], *d[kStep];
    std::uint16_t fx[kStep], fy[kStep];
    for (int i = 0; i < kStep; ++i) {
        const int k = x + i < job.count ? x + i : job.count - 1;
        a[i] = job.a[k], b[i] = job.b[k], c[i] = job.c[k], d[i] = job.d[k];
        fx[i] = job.fx[k], fy[i] = job.fy[k];
    }
    std::uint8_t out[4 * kStep];
    Blend(a, b, c, d, fx, fy, out);
    std::memcpy(job.out + 4 * x, out, static_cast<std::size_t>(4 * (job.count - x)));
}

}  // namespace
}  // namespace orv::kit::bilinear_row
