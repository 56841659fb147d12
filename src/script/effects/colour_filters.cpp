// Colour filters; both keep alpha.
//
//   28 "Colorize"    HSL colorize: the hue (value 3, 0..255 a full turn) and saturation
//                    (value 4, 0..255) replace the pixel's own; its HSL lightness L is kept
//                    and moved by m = (l - 128) / 128 (value 5, l): toward white, L + (1 - L)
//                    m, when m is positive, toward black, L (1 + m), when negative.
//   32 "Adjust HSV"  in HSV: hue plus h degrees (value 3), saturation times s / 100 and value
//                    times v / 100 (values 4, 5, percent, 100 neutral), each held to 0..1.
#include <algorithm>
#include <cmath>

#include "script/effects/effects.h"
#include "script/effects/pixels.h"

namespace orv::script {

namespace {

struct Rgb01 {
    double r, g, b;
};

// Hue h in turns (any value), saturation and lightness 0..1.
Rgb01 FromHsl(double h, double s, double l) {
    if (s <= 0) return {l, l, l};
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    auto channel = [&](double t) {
        t -= std::floor(t);
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    return {channel(h + 1.0 / 3), channel(h), channel(h - 1.0 / 3)};
}

// Hue in turns 0..1, saturation and value 0..1.
void ToHsv(Rgb01 c, double& h, double& s, double& v) {
    const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
    v = hi;
    s = hi > 0 ? d / hi : 0;
    if (d <= 0) {
        h = 0;
        return;
    }
    if (hi == c.r)
        h = (c.g - c.b) / d;
    else if (hi == c.g)
        h = 2 + (c.b - c.r) / d;
    else
        h = 4 + (c.r - c.g) / d;
    h /= 6;
    h -= std::floor(h);
}

Rgb01 FromHsv(double h, double s, double v) {
    h = (h - std::floor(h)) * 6;
    const int sector = std::min(5, static_cast<int>(h));
    const double f = h - sector, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

Rgb01 Read(const std::uint8_t* px) { return {px[kRed] / 255.0, px[kGreen] / 255.0, px[kBlue] / 255.0}; }

void Write(std::uint8_t* px, Rgb01 c) {
    px[kRed] = RoundToByte(c.r * 255), px[kGreen] = RoundToByte(c.g * 255), px[kBlue] = RoundToByte(c.b * 255);
}

template <class F>
void EachPixel(const kit::ImageView& picture, F f) {
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = picture.row(y);
        for (int x = 0; x < picture.width; ++x) f(row + x * 4);
    }
}

}  // namespace

bool Colorize(const kit::ImageView& picture, const EffectValues& v) {
    const double hue = v[3] / 255.0, saturation = v[4] / 255.0, m = (v[5] - 128) / 128.0;
    EachPixel(picture, [&](std::uint8_t* px) {
        const Rgb01 c = Read(px);
        double l = (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) / 2;
        l = m > 0 ? l + (1 - l) * m : l * (1 + m);
        Write(px, FromHsl(hue, saturation, l));
    });
    return true;
}

bool AdjustHsv(const kit::ImageView& picture, const EffectValues& v) {
    const double turn = v[3] / 360.0, sk = v[4] / 100.0, vk = v[5] / 100.0;
    EachPixel(picture, [&](std::uint8_t* px) {
        double h, s, val;
        ToHsv(Read(px), h, s, val);
        Write(px, FromHsv(h + turn, std::min(1.0, s * sk), std::min(1.0, val * vk)));
    });
    return true;
}

}  // namespace orv::script
