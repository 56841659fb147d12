// The tables of the equalisation and the stretch, shared by the per-channel operations and
// the ones on brightness.
#pragma once

#include <algorithm>
#include <cmath>

#include "kit/colour/point_table.h"

namespace orv::kit {

// lo + (c(v) - c_min)(hi - lo) / (N - c_min), rounded; lo and hi held to 0..255. The identity
// when the histogram holds one value (or none).
inline ByteTable EqualizeTable(const Histogram& h, int lo, int hi) {
    lo = std::clamp(lo, 0, 255);
    hi = std::clamp(hi, 0, 255);
    ByteTable t;
    for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
    std::uint64_t total = 0;
    for (std::uint64_t n : h) total += n;
    std::uint64_t cmin = 0;
    for (std::uint64_t n : h)
        if (n != 0) {
            cmin = n;
            break;
        }
    if (total == 0 || cmin == total) return t;
    std::uint64_t c = 0;
    for (int v = 0; v < 256; ++v) {
        c += h[static_cast<std::size_t>(v)];
        const double x =
            lo + static_cast<double>(c - std::min(c, cmin)) * (hi - lo) / static_cast<double>(total - cmin);
        t[static_cast<std::size_t>(v)] = RoundToByte(x);
    }
    return t;
}

// The bounds of the stretch: lo the smallest v whose count up to v exceeds N p1 / 100, hi
// the largest whose count from v exceeds N p2 / 100 (p held to 0..100). False when hi <= lo.
inline bool StretchBounds(const Histogram& h, double p1, double p2, int& lo, int& hi) {
    p1 = std::clamp(p1, 0.0, 100.0);
    p2 = std::clamp(p2, 0.0, 100.0);
    std::uint64_t total = 0;
    for (std::uint64_t n : h) total += n;
    const double lowCount = static_cast<double>(total) * p1 / 100.0,
                 highCount = static_cast<double>(total) * p2 / 100.0;
    std::uint64_t c = 0;
    for (lo = 0; lo < 256; ++lo) {
        c += h[static_cast<std::size_t>(lo)];
        if (static_cast<double>(c) > lowCount) break;
    }
    c = 0;
    for (hi = 255; hi >= 0; --hi) {
        c += h[static_cast<std::size_t>(hi)];
        if (static_cast<double>(c) > highCount) break;
    }
    return hi > lo;
}

// (v - lo) 255 / (hi - lo), clamped, over the bounds above; the identity when hi <= lo.
inline ByteTable StretchTable(const Histogram& h, double p1, double p2) {
    ByteTable t;
    int lo = 0, hi = 255;
    const bool stretch = StretchBounds(h, p1, p2, lo, hi);
    for (int v = 0; v < 256; ++v)
        t[static_cast<std::size_t>(v)] =
            stretch ? RoundToByte((v - lo) * 255.0 / (hi - lo)) : static_cast<std::uint8_t>(v);
    return t;
}

}  // namespace orv::kit
