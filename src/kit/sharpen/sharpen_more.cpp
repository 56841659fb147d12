// Sharpen more: the difference from the box mean of radius r added back nine times s, out =
// v + 9 s (v - B_r(v)); with r = 1 and s = 1 that is the classic kernel of -1 around a centre
// of 9. The box sums are exact, so the cost does not grow with the radius.
#include <algorithm>

#include "kit/filters/window_sums.h"
#include "kit/picture_checks.h"
#include "kit/sharpen/sharpen.h"

namespace orv::kit {

bool SharpenMore(const ImageView& source, const ImageView& destination, int radius, double strength, int mask) {
    if (!UsablePair(source, destination) || !Finite(strength)) return false;
    const int r = std::clamp(radius, 1, 100);
    const double gain = 9.0 * std::clamp(strength, 0.0, 10.0);
    const int bpp = source.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    CopyUnmaskedChannels(source, destination, mask);
    const double inverse = 1.0 / (static_cast<double>(2 * r + 1) * (2 * r + 1));
    ForEachWindowSumRow(BytesOf(source), r, [&](int y, const std::uint32_t* sums) {
        const std::uint8_t* s = source.row(y);
        std::uint8_t* d = destination.row(y);
        for (int i = 0; i < source.width * bpp; ++i)
            if (ChannelOn(mask, i % bpp)) d[i] = RoundToByte(s[i] + gain * (s[i] - sums[i] * inverse));
    });
    return true;
}

}  // namespace orv::kit
