// HSL and HSV of one pixel in double precision (hue in turns, 0..1), and back.
#pragma once

#include <algorithm>
#include <cmath>

namespace orv::kit {

struct Triple {
    double a = 0, b = 0, c = 0;
};

// The hue of r, g, b (0..1 each) in turns, 0 for greys.
inline double HueOf(double r, double g, double b) {
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    if (d <= 0) return 0;
    double h;
    if (mx == r)
        h = (g - b) / d;
    else if (mx == g)
        h = 2.0 + (b - r) / d;
    else
        h = 4.0 + (r - g) / d;
    h /= 6.0;
    return h < 0 ? h + 1.0 : h;
}

// r, g, b of a hue (turns) with the given largest and smallest component.
inline Triple FromHue(double hue, double mx, double mn) {
    hue -= std::floor(hue);
    const double h6 = hue * 6.0;
    const int sector = std::min(static_cast<int>(h6), 5);
    const double f = h6 - sector, d = mx - mn;
    const double rising = mn + d * f, falling = mx - d * f;
    switch (sector) {
    case 0: return {mx, rising, mn};
    case 1: return {falling, mx, mn};
    case 2: return {mn, mx, rising};
    case 3: return {mn, falling, mx};
    case 4: return {rising, mn, mx};
    default: return {mx, mn, falling};
    }
}

}  // namespace orv::kit
