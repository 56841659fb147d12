// Geometric mean filter: exp(sum ln v / n) over the window; any 0 in the window gives 0.
// The logarithms are summed as exact fixed-point integers (ln v in 2^-32 steps) with a flag
// far above them counting zeros, so the sliding sums are exact and independent of how the
// rows are split.
#include <algorithm>
#include <array>
#include <cmath>

#include "kit/filters/filters.h"
#include "kit/filters/window_sums.h"
#include "kit/picture_checks.h"

namespace orv::kit {

namespace {

constexpr std::uint64_t kZeroFlag = 1ull << 50;  // above 41 x 41 x ln 255 x 2^32

struct LogOf {
    std::array<std::uint64_t, 256> table{};
    LogOf() {
        table[0] = kZeroFlag;
        for (int v = 1; v < 256; ++v) table[static_cast<std::size_t>(v)] = std::llround(std::log(v) * 4294967296.0);
    }
    std::uint64_t operator()(std::uint8_t v) const { return table[v]; }
};

}  // namespace

bool GeometricMeanFilter(const ImageView& source, const ImageView& destination, int radius, int mask) {
    if (!UsablePair(source, destination)) return false;
    const int r = std::clamp(radius, 0, 20);
    const int bpp = source.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    CopyUnmaskedChannels(source, destination, r == 0 ? 0 : mask);
    if (r == 0 || mask == 0) return true;
    static const LogOf logOf;
    const double scale = 1.0 / (4294967296.0 * (2 * r + 1) * (2 * r + 1));
    ForEachWindowSumRow<std::uint64_t>(
        BytesOf(source), r,
        [&](int y, const std::uint64_t* sums) {
            std::uint8_t* d = destination.row(y);
            for (int i = 0; i < source.width * bpp; ++i) {
                if (!ChannelOn(mask, i % bpp)) continue;
                d[i] = sums[i] >= kZeroFlag ? 0 : RoundToByte(std::exp(static_cast<double>(sums[i]) * scale));
            }
        },
        logOf);
    return true;
}

}  // namespace orv::kit
