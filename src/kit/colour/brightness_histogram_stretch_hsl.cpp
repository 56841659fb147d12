// The histogram stretch on HSL lightness l = (max + min) / 2 of R, G, B: the stretched
// lightness is put back with the pixel's hue and HSL saturation kept. Alpha kept.
#include <algorithm>

#include "kit/colour/colour.h"
#include "kit/colour/equalize_table.h"
#include "kit/colour/hsl.h"

namespace orv::kit {

namespace {

// The pixel with lightness `l` (0..1), its hue and HSL saturation kept.
Triple WithLightness(double r, double g, double b, double l) {
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l0 = (mx + mn) / 2, d = mx - mn;
    const double s = d <= 0 ? 0 : d / (1.0 - std::abs(2.0 * l0 - 1.0));
    const double chroma = (1.0 - std::abs(2.0 * l - 1.0)) * s;
    return FromHue(HueOf(r, g, b), l + chroma / 2, l - chroma / 2);
}

}  // namespace

bool BrightnessHistogramStretchHSL(const ImageView& picture, double lowPercent, double highPercent) {
    if (!Usable(picture) || !Finite(lowPercent) || !Finite(highPercent)) return false;
    const int bpp = picture.bytesPerPixel;
    Histogram h{};
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width; ++x, p += bpp)
            ++h[static_cast<std::size_t>((std::max({p[0], p[1], p[2]}) + std::min({p[0], p[1], p[2]}) + 1) / 2)];
    }
    int lo = 0, hi = 255;
    if (!StretchBounds(h, lowPercent, highPercent, lo, hi)) return true;
    ParallelFor(picture.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* p = picture.row(y);
            for (int x = 0; x < picture.width; ++x, p += bpp) {
                const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
                const double l = (std::max({r, g, b}) + std::min({r, g, b})) / 2 * 255.0;
                const double stretched = std::clamp((l - lo) / (hi - lo), 0.0, 1.0);
                const Triple t = WithLightness(r, g, b, stretched);
                p[0] = RoundToByte(t.a * 255.0);
                p[1] = RoundToByte(t.b * 255.0);
                p[2] = RoundToByte(t.c * 255.0);
            }
        }
    });
    return true;
}

}  // namespace orv::kit
