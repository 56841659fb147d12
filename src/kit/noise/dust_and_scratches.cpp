// Dust and scratches: M, the per-channel median of radius r, stands for what the picture
// would be without small defects; only values further than t from it are defects and move
// toward it by a (out = v + a (M - v)), so texture within t of the median is kept.
#include <algorithm>

#include "kit/buffer.h"
#include "kit/executor.h"
#include "kit/filters/median_rows.h"
#include "kit/noise/noise.h"
#include "kit/picture_checks.h"

namespace orv::kit {

bool DustAndScratches(const ImageView& source, const ImageView& destination, int radius, int threshold, double amount,
                      int mask) {
    if (!UsablePair(source, destination) || !Finite(amount)) return false;
    const int r = std::clamp(radius, 2, 100), t = std::clamp(threshold, 0, 255);
    const float a = static_cast<float>(std::clamp(amount, 0.0, 1.0));
    const int bpp = source.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    CopyUnmaskedChannels(source, destination, mask);
    const std::size_t rowValues = static_cast<std::size_t>(source.width) * bpp;
    Buffer<std::uint8_t> median = Buffer<std::uint8_t>::Allocate(rowValues * source.height);
    MedianOfWindows(source, r, median.data());
    ParallelFor(source.height, 32, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* s = source.row(y);
            const std::uint8_t* m = median.data() + static_cast<std::size_t>(y) * rowValues;
            std::uint8_t* d = destination.row(y);
            for (std::size_t i = 0; i < rowValues; ++i) {
                if (!ChannelOn(mask, static_cast<int>(i % bpp))) continue;
                const int v = s[i], diff = m[i] - v;
                d[i] = (diff > t || -diff > t) ? RoundToByte(v + a * static_cast<float>(diff)) : s[i];
            }
        }
    });
    return true;
}

}  // namespace orv::kit
