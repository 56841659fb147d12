// Unsharp mask: B, the Gaussian blur of sigma pixels, is what the eye reads as the local
// average; d = v - B is the detail, and out = v + (amount / 100) d where |d| reaches the
// threshold (so flat noise below it is not amplified), else v. Sigma below 0.1 changes
// nothing.
#include <algorithm>
#include <cmath>

#include "kit/buffer.h"
#include "kit/executor.h"
#include "kit/filters/filters.h"
#include "kit/picture_checks.h"
#include "kit/sharpen/sharpen.h"

namespace orv::kit {

bool UnsharpMask(const ImageView& source, const ImageView& destination, int amount, double sigma, double threshold,
                 int mask) {
    if (!UsablePair(source, destination) || !Finite(sigma) || !Finite(threshold)) return false;
    const int bpp = source.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    if (sigma < 0.1) {
        CopyUnmaskedChannels(source, destination, 0);
        return true;
    }
    const float gain = static_cast<float>(std::clamp(amount, 0, 1000)) / 100.0f;
    const float t = static_cast<float>(threshold);
    // The blur goes into the destination first; each value then becomes the sharpened one.
    GaussianBlur(source, destination, sigma, 15);
    ParallelFor(source.height, 32, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* s = source.row(y);
            std::uint8_t* d = destination.row(y);
            for (int i = 0; i < source.width * bpp; ++i) {
                const float v = s[i], detail = v - d[i];
                d[i] = (!ChannelOn(mask, i % bpp) || std::fabs(detail) < t) ? s[i] : RoundToByte(v + gain * detail);
            }
        }
    });
    return true;
}

}  // namespace orv::kit
