// The per-pixel tests of the selections by colour: exact colour, colour range, luminance
// range and hue range, and the hue of an 8-bit colour.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {

struct HSV {
    float hue = 0;         // degrees, 0 <= hue < 360; undefined for a grey
    float saturation = 0;  // undefined for black
    float value = 0;
    bool grey = false;  // R = G = B: no hue
};

// Hue, saturation and value of an 8-bit colour, in single precision: channels scaled by the
// double 1/255 and stored as floats, the hue sector chosen red before green before blue.
inline HSV RGBToHSV(int red, int green, int blue) {
    constexpr double kScale = 0.00392156862745098;
    const float r = static_cast<float>(red * kScale), g = static_cast<float>(green * kScale),
                b = static_cast<float>(blue * kScale);
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    const float delta = max - min;
    HSV out;
    out.value = max;
    out.grey = delta == 0.0f;
    if (out.grey) return out;
    out.saturation = delta / max;
    float h;
    if (r == max)
        h = (g - b) / delta;
    else if (g == max)
        h = 2.0f + (b - r) / delta;
    else
        h = 4.0f + (r - g) / delta;
    h *= 60.0f;
    if (h < 0.0f) h += 360.0f;
    out.hue = h;
    return out;
}

// A percentage times a factor, cut toward zero. Values beyond any meaningful range are held
// far outside it first, so the conversion to an integer is always defined.
inline std::int64_t PercentTolerance(int percent, double factor) {
    const double t = std::clamp(percent * factor, -1.0e9, 1.0e9);
    return static_cast<std::int64_t>(std::trunc(t));
}

constexpr std::int64_t Distance(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

// Each of R, G, B within t of the reference.
constexpr bool ColourRangeMatch(const std::uint8_t* p, std::int64_t red, std::int64_t green, std::int64_t blue,
                                std::int64_t t) {
    return Distance(p[0], red) <= t && Distance(p[1], green) <= t && Distance(p[2], blue) <= t;
}

// The unweighted average (R + G + B) / 3 within t of the reference luminance.
constexpr bool LuminanceRangeMatch(const std::uint8_t* p, std::int64_t reference, std::int64_t t) {
    return Distance((p[0] + p[1] + p[2]) / 3, reference) <= t;
}

// The hue within t degrees of the reference hue, with no wrap at 360; a grey on either side
// always matches.
inline bool HueRangeMatch(const std::uint8_t* p, const HSV& reference, std::int64_t t) {
    if (reference.grey) return t >= 0;
    const HSV h = RGBToHSV(p[0], p[1], p[2]);
    if (h.grey) return t >= 0;
    const auto d = static_cast<std::int64_t>(std::trunc(h.hue - reference.hue));
    return Distance(d, 0) <= t;
}

// The mask value a selection level writes: (0xFFFF - level) << 8, cut to 16 bits, which is
// (255 - level) x 256 for levels 0..255.
constexpr std::uint16_t SelectionLevelValue(int level) {
    return static_cast<std::uint16_t>(((0xFFFFu - static_cast<std::uint32_t>(level)) << 8) & 0xFFFFu);
}

}  // namespace orv
