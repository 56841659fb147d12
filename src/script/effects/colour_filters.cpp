// Colour filters; both keep alpha.
//
//   28 "Colorize"    HSL colorize: the hue (value 3, 0..255 a full turn) and saturation
//                    (value 4, 0..255) replace the pixel's own; its HSL lightness L is kept
//                    and moved by m = (l - 128) / 128 (value 5, l): toward white, L + (1 - L)
//                    m, when m is positive, toward black, L (1 + m), when negative.
//   32 "Adjust HSV"  in HSV: hue plus h degrees (value 3), saturation times s / 100 and value
//                    times v / 100 (values 4, 5, percent, 100 neutral), each held to 0..1.
#include <algorithm>

#include "kit/colour/hsl.h"
#include "kit/executor.h"
#include "script/effects/effects.h"
#include "script/effects/pixels.h"

namespace orv::script {

namespace {

// Colours as R, G, B in 0..1 (kit::Triple a, b, c).
using kit::Triple;

// Hue h in turns (any value), saturation and lightness 0..1: the hue of kit/colour/hsl.h
// between the HSL largest and smallest components.
Triple FromHsl(double h, double s, double l) {
    if (s <= 0) return {l, l, l};
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    return kit::FromHue(h, q, 2 * l - q);
}

Triple Read(const std::uint8_t* px) { return {px[kRed] / 255.0, px[kGreen] / 255.0, px[kBlue] / 255.0}; }

void Write(std::uint8_t* px, Triple c) {
    px[kRed] = RoundToByte(c.a * 255), px[kGreen] = RoundToByte(c.b * 255), px[kBlue] = RoundToByte(c.c * 255);
}

template <class F>
void EachPixel(const kit::ImageView& picture, F f) {
    kit::ParallelFor(picture.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = picture.row(y);
            for (int x = 0; x < picture.width; ++x) f(row + x * 4);
        }
    });
}

}  // namespace

bool Colorize(const kit::ImageView& picture, const EffectValues& v) {
    const double hue = v[3] / 255.0, saturation = v[4] / 255.0, m = (v[5] - 128) / 128.0;
    EachPixel(picture, [&](std::uint8_t* px) {
        const Triple c = Read(px);
        double l = (std::max({c.a, c.b, c.c}) + std::min({c.a, c.b, c.c})) / 2;
        l = m > 0 ? l + (1 - l) * m : l * (1 + m);
        Write(px, FromHsl(hue, saturation, l));
    });
    return true;
}

bool AdjustHsv(const kit::ImageView& picture, const EffectValues& v) {
    const double turn = v[3] / 360.0, sk = v[4] / 100.0, vk = v[5] / 100.0;
    EachPixel(picture, [&](std::uint8_t* px) {
        const Triple c = Read(px);
        const double hi = std::max({c.a, c.b, c.c}), lo = std::min({c.a, c.b, c.c});
        const double s = hi > 0 ? (hi - lo) / hi : 0;
        const double value = std::min(1.0, hi * vk), saturation = std::min(1.0, s * sk);
        Write(px, kit::FromHue(kit::HueOf(c.a, c.b, c.c) + turn, value, value * (1 - saturation)));
    });
    return true;
}

}  // namespace orv::script
