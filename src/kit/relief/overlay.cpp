// Overlay: the Porter-Duff "over" of a tile (straight alpha, its alpha times the opacity) onto
// an RGBA32 target at (x, y), clipped to the target. With a = tile alpha x opacity / 255 and
// b the target alpha / 255: out alpha = a + b (1 - a), out colour = (tile a + target b (1 - a))
// / out alpha.
#include <algorithm>

#include "kit/picture_checks.h"
#include "kit/relief/relief.h"

namespace orv::kit {

bool Overlay(const ImageView& target, const ImageView& tile, int x, int y, double opacity, int mode) {
    if (target.empty() || tile.empty() || target.bytesPerPixel != 4 || tile.bytesPerPixel != 4 || mode != 0)
        return false;
    if (!Finite(opacity)) return false;
    const float o = static_cast<float>(std::clamp(opacity, 0.0, 1.0));
    const long long x0 = std::max<long long>(0, x), y0 = std::max<long long>(0, y);
    const long long x1 = std::min<long long>(target.width, static_cast<long long>(x) + tile.width);
    const long long y1 = std::min<long long>(target.height, static_cast<long long>(y) + tile.height);
    for (long long ty = y0; ty < y1; ++ty) {
        std::uint8_t* d = target.row(static_cast<int>(ty));
        const std::uint8_t* s = tile.row(static_cast<int>(ty - y));
        for (long long tx = x0; tx < x1; ++tx) {
            const std::uint8_t* sp = s + (tx - x) * 4;
            std::uint8_t* dp = d + tx * 4;
            const float a = sp[3] / 255.0f * o, b = dp[3] / 255.0f;
            const float outAlpha = a + b * (1 - a);
            if (outAlpha <= 0) {
                dp[0] = dp[1] = dp[2] = dp[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) dp[c] = RoundToByte((sp[c] * a + dp[c] * b * (1 - a)) / outAlpha);
            dp[3] = RoundToByte(outAlpha * 255.0f);
        }
    }
    return true;
}

}  // namespace orv::kit
