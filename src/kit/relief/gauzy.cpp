// Soft glow: G, the Gaussian of sigma pixels, brightened to Gb = min(255, G (1 + b)), is
// screened over the picture (S = 255 - (255 - v)(255 - Gb) / 255) by the glow g, and the
// clarity c adds back the detail v - G: out = v + g (S - v) + c (v - G). R, G, B; alpha
// copied.
#include <algorithm>

#include "kit/buffer.h"
#include "kit/executor.h"
#include "kit/filters/filters.h"
#include "kit/picture_checks.h"
#include "kit/relief/relief.h"

namespace orv::kit {

bool Gauzy(const ImageView& source, const ImageView& destination, double glow, double brightness, double clarity,
           int sigma) {
    if (!UsablePair(source, destination) || !Finite(glow) || !Finite(brightness) || !Finite(clarity)) return false;
    const float g = static_cast<float>(std::clamp(glow, 0.0, 1.0)),
                b = static_cast<float>(std::clamp(brightness, 0.0, 1.0)),
                cl = static_cast<float>(std::clamp(clarity, 0.0, 1.0));
    const int bpp = source.bytesPerPixel;
    // The blur goes into the destination, then each value is replaced by the result.
    GaussianBlur(source, destination, std::clamp(sigma, 0, 150), 15);
    ParallelFor(source.height, 32, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* s = source.row(y);
            std::uint8_t* d = destination.row(y);
            for (int x = 0; x < source.width; ++x)
                for (int c = 0; c < bpp; ++c) {
                    const int i = x * bpp + c;
                    if (c == 3) {
                        d[i] = s[i];
                        continue;
                    }
                    const float v = s[i], blur = d[i];
                    const float bright = std::min(255.0f, blur * (1 + b));
                    const float screen = 255.0f - (255.0f - v) * (255.0f - bright) / 255.0f;
                    d[i] = RoundToByte(v + g * (screen - v) + cl * (v - blur));
                }
        }
    });
    return true;
}

}  // namespace orv::kit
