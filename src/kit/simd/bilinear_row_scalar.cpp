// One row of bilinear blends for the compiler's baseline: a pixel at a time, bytes 0 and 2
// (and 1 and 3) of the four taps travelling in the two 32-bit halves of a 64-bit word. Every
// sum stays below 2^24, so no half carries into the other, and each byte comes out as
//
//     (a (256 - fx) + b fx) (256 - fy) + (c (256 - fx) + d fx) fy + 32768) >> 16.
#include <cstdint>
#include <cstring>

#include "kit/simd/bilinear_row.h"

namespace orv::kit::bilinear_row {

namespace {

std::uint64_t EvenBytes(std::uint32_t w) { return (w & 0xFFu) | (static_cast<std::uint64_t>((w >> 16) & 0xFFu) << 32); }
std::uint64_t OddBytes(std::uint32_t w) { return ((w >> 8) & 0xFFu) | (static_cast<std::uint64_t>(w >> 24) << 32); }
std::uint64_t BilerpHalves(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d, std::uint64_t fx,
                           std::uint64_t fy) {
    const std::uint64_t top = a * (256 - fx) + b * fx;
    const std::uint64_t bottom = c * (256 - fx) + d * fx;
    return (top * (256 - fy) + bottom * fy + 0x0000800000008000ull) >> 16;
}

}  // namespace

void BilinearRowScalar(const RowJob& job) {
    for (int x = 0; x < job.count; ++x) {
        std::uint32_t wa, wb, wc, wd;
        std::memcpy(&wa, job.a[x], 4), std::memcpy(&wb, job.b[x], 4);
        std::memcpy(&wc, job.c[x], 4), std::memcpy(&wd, job.d[x], 4);
        const std::uint64_t fx = job.fx[x], fy = job.fy[x];
        const std::uint64_t even = BilerpHalves(EvenBytes(wa), EvenBytes(wb), EvenBytes(wc), EvenBytes(wd), fx, fy);
        const std::uint64_t odd = BilerpHalves(OddBytes(wa), OddBytes(wb), OddBytes(wc), OddBytes(wd), fx, fy);
        const std::uint32_t w = static_cast<std::uint32_t>(even & 0xFF) |
            static_cast<std::uint32_t>((odd & 0xFF) << 8) | static_cast<std::uint32_t>(((even >> 32) & 0xFF) << 16) |
            static_cast<std::uint32_t>(((odd >> 32) & 0xFF) << 24);
        std::memcpy(job.out + 4 * x, &w, 4);
    }
}

}  // namespace orv::kit::bilinear_row
