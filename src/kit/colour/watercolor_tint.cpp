// Watercolour washes: M, the per-channel 5 x 5 median of the picture, flattens fine detail into
// patches of colour; out = src + s (M - src) mixes it in. Wet edges (flag bit 0) darken the
// borders of the patches by s E / 4, E the Sobel magnitude of M's luma (edges extended); pale
// paper (bit 1) lifts the result a quarter of the way toward white. R, G, B; alpha copied.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/buffer.h"
#include "kit/colour/colour.h"
#include "kit/executor.h"
#include "kit/filters/median_rows.h"
#include "kit/filters/window_sums.h"
#include "kit/grey.h"
#include "kit/picture_checks.h"

namespace orv::kit {

bool WatercolorTint(const ImageView& source, const ImageView& destination, double strength, int flags) {
    if (!UsablePair(source, destination) || !Finite(strength)) return false;
    const float s = static_cast<float>(std::clamp(strength, 0.0, 1.0));
    const int w = source.width, h = source.height, bpp = source.bytesPerPixel;
    const std::size_t rowValues = static_cast<std::size_t>(w) * bpp;
    Buffer<std::uint8_t> median = Buffer<std::uint8_t>::Allocate(rowValues * h);
    MedianOfWindows(source, 2, median.data());
    Buffer<std::uint8_t> luma;
    if (flags & 1) {
        luma = Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(w) * h);
        for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
            const std::uint8_t* m = median.data() + i * bpp;
            luma[i] = GreyOf(m[0], m[1], m[2]);
        }
    }
    ParallelFor(h, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* src = source.row(y);
            const std::uint8_t* m = median.data() + static_cast<std::size_t>(y) * rowValues;
            std::uint8_t* d = destination.row(y);
            for (int x = 0; x < w; ++x) {
                float edge = 0;
                if (flags & 1) {
                    auto L = [&](int dx, int dy) {
                        return static_cast<float>(
                            luma[static_cast<std::size_t>(ClampIndex(y + dy, h)) * w + ClampIndex(x + dx, w)]);
                    };
                    const float gx = L(1, -1) + 2 * L(1, 0) + L(1, 1) - L(-1, -1) - 2 * L(-1, 0) - L(-1, 1);
                    const float gy = L(-1, 1) + 2 * L(0, 1) + L(1, 1) - L(-1, -1) - 2 * L(0, -1) - L(1, -1);
                    edge = std::sqrt(gx * gx + gy * gy);
                }
                for (int c = 0; c < 3; ++c) {
                    const float v = src[x * bpp + c];
                    float out = v + s * (m[x * bpp + c] - v) - s * edge / 4;
                    out = std::clamp(out, 0.0f, 255.0f);
                    if (flags & 2) out += (255 - out) / 4;
                    d[x * bpp + c] = RoundToByte(out);
                }
                if (bpp == 4) d[x * 4 + 3] = src[x * 4 + 3];
            }
        }
    });
    return true;
}

}  // namespace orv::kit
