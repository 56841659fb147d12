// Box blur: each value becomes the mean of its (2r + 1)^2 window, edges extended. The sums
// are exact integers from sliding column and row sums, so the cost does not grow with the
// radius and the result is the exact rounded mean (the counterpart of the common "blur"
// with replicated borders).
#include <algorithm>

#include "kit/filters/filters.h"
#include "kit/filters/window_sums.h"
#include "kit/picture_checks.h"

namespace orv::kit {

namespace {

// floor(sum / n + 0.5). n is odd, so sum / n never lies on a half, and it lies at least
// 1 / (2n) away from one: more than the error of a product with 1 / n in double precision for
// any n, and in single precision (at most 4.6e-5 for sums below 2^24) for n below 10870, that
// is up to radius 50.
inline std::uint8_t RoundedMean(std::uint32_t sum, double inverseCount) {
    return static_cast<std::uint8_t>(static_cast<double>(sum) * inverseCount + 0.5);
}
inline std::uint8_t RoundedMean(std::uint32_t sum, float inverseCount) {
    return static_cast<std::uint8_t>(static_cast<float>(static_cast<std::int32_t>(sum)) * inverseCount + 0.5f);
}
constexpr int kSingleUpTo = 50;

template <class Real>
void WriteMeans(const std::uint32_t* sums, std::uint8_t* out, int count, int bpp, int mask, Real inverse) {
    if (mask == (1 << bpp) - 1) {
        for (int i = 0; i < count; ++i) out[i] = RoundedMean(sums[i], inverse);
    } else {
        for (int i = 0; i < count; ++i)
            if (ChannelOn(mask, i % bpp)) out[i] = RoundedMean(sums[i], inverse);
    }
}

}  // namespace

bool BoxBlur(const ImageView& source, const ImageView& destination, int radius, int mask) {
    if (!UsablePair(source, destination)) return false;
    const int r = std::clamp(radius, 0, 100);
    const int bpp = source.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    CopyUnmaskedChannels(source, destination, mask);
    if (mask == 0) return true;
    if (r == 0) {
        CopyUnmaskedChannels(source, destination, 0);
        return true;
    }
    const double inverse = 1.0 / (static_cast<double>(2 * r + 1) * (2 * r + 1));
    const bool single = r <= kSingleUpTo;
    ForEachWindowSumRow(BytesOf(source), r, [&](int y, const std::uint32_t* sums) {
        const int count = source.width * bpp;
        if (single)
            WriteMeans(sums, destination.row(y), count, bpp, mask, static_cast<float>(inverse));
        else
            WriteMeans(sums, destination.row(y), count, bpp, mask, inverse);
    });
    return true;
}

}  // namespace orv::kit
