// The frame of the means over a transformed value (the geometric mean's logarithms, the
// harmonic mean's reciprocals): each byte value maps to an exact fixed-point integer of 2^-32
// steps, a value of 0 to a flag far above any window's sum, the sliding sums stay exact (and
// independent of how the rows are split), and `finish` turns a window's sum and count into the
// result. Any 0 in the window gives 0. Radius held to 0..20 (0 copies).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "kit/filters/window_sums.h"
#include "kit/picture_checks.h"

namespace orv::kit {

inline constexpr std::uint64_t kZeroInWindow = 1ull << 50;  // above 41 x 41 x 2^32 x ln 255
inline constexpr double kFixedPointOne = 4294967296.0;

// table[v]: round(f(v) x 2^32) for v >= 1, the zero flag for 0.
template <class F>
std::array<std::uint64_t, 256> FixedPointTable(F f) {
    std::array<std::uint64_t, 256> table{};
    table[0] = kZeroInWindow;
    for (int v = 1; v < 256; ++v)
        table[static_cast<std::size_t>(v)] = static_cast<std::uint64_t>(std::llround(f(v) * kFixedPointOne));
    return table;
}

template <class Finish>
bool FixedPointMeanFilter(const ImageView& source, const ImageView& destination, int radius, int mask,
                          const std::array<std::uint64_t, 256>& table, Finish finish) {
    if (!UsablePair(source, destination)) return false;
    const int r = std::clamp(radius, 0, 20);
    const int bpp = source.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    CopyUnmaskedChannels(source, destination, r == 0 ? 0 : mask);
    if (r == 0 || mask == 0) return true;
    const double count = static_cast<double>(2 * r + 1) * (2 * r + 1);
    ForEachWindowSumRow<std::uint64_t>(
        BytesOf(source), r,
        [&](int y, const std::uint64_t* sums) {
            std::uint8_t* d = destination.row(y);
            for (int i = 0; i < source.width * bpp; ++i) {
                if (!ChannelOn(mask, i % bpp)) continue;
                d[i] = sums[i] >= kZeroInWindow
                    ? 0
                    : RoundToByte(finish(static_cast<double>(sums[i]) / kFixedPointOne, count));
            }
        },
        [&](std::uint8_t v) { return table[v]; });
    return true;
}

}  // namespace orv::kit
