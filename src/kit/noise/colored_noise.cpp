// Coloured noise: each pixel moves toward the colour k by a random fraction, out = v + u (a /
// 100)(k - v) with u uniform in [0, 1) drawn once per pixel, so the colour is sprinkled in
// grains of varying strength. R, G, B; alpha kept.
#include <algorithm>

#include "kit/executor.h"
#include "kit/noise/noise.h"
#include "kit/picture_checks.h"
#include "kit/random_keys.h"

namespace orv::kit {

bool ColoredNoise(const ImageView& picture, std::uint32_t colour, int amount, std::uint64_t seed) {
    if (!Usable(picture)) return false;
    const float a = static_cast<float>(std::clamp(amount, 0, 100)) / 100.0f;
    const float k[3] = {static_cast<float>(colour & 0xFF), static_cast<float>((colour >> 8) & 0xFF),
                        static_cast<float>((colour >> 16) & 0xFF)};
    const std::uint64_t key = CallKey(seed);
    const int bpp = picture.bytesPerPixel;
    ParallelFor(picture.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            CounterStream stream(key, static_cast<std::uint64_t>(y));
            std::uint8_t* p = picture.row(y);
            for (int x = 0; x < picture.width; ++x, p += bpp) {
                const float f = stream.UniformFloat() * a;
                for (int c = 0; c < 3; ++c) p[c] = RoundToByte(p[c] + f * (k[c] - p[c]));
            }
        }
    });
    return true;
}

}  // namespace orv::kit
