// Scribble (hatching): n W H / 10000 strokes at places drawn from the seed, each of length l
// pixels, 1 pixel wide and antialiased, in the source colour at its start, running along the
// local isophote (perpendicular to the luma gradient there, so strokes follow the contours),
// drawn over a copy of the source. Strokes are drawn in order on the calling thread.
#include <algorithm>
#include <cmath>

#include "kit/filters/window_sums.h"
#include "kit/grey.h"
#include "kit/picture_checks.h"
#include "kit/random_keys.h"
#include "kit/relief/relief.h"

namespace orv::kit {

namespace {

// Blends the colour into the pixel with coverage a (0..1), R, G, B only.
inline void Plot(const ImageView& d, int x, int y, const std::uint8_t* colour, float a) {
    if (x < 0 || y < 0 || x >= d.width || y >= d.height || a <= 0) return;
    std::uint8_t* p = d.row(y) + x * d.bytesPerPixel;
    for (int c = 0; c < 3; ++c) p[c] = RoundToByte(p[c] + a * (colour[c] - p[c]));
}

// An antialiased line (Wu's): two pixels across the line at every step along its major axis.
void WuLine(const ImageView& d, float x0, float y0, float x1, float y1, const std::uint8_t* colour) {
    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float dx = x1 - x0, gradient = dx == 0 ? 0 : (y1 - y0) / dx;
    for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::floor(x1)); ++x) {
        const float y = y0 + gradient * (x + 0.5f - x0) - 0.5f;
        const int iy = static_cast<int>(std::floor(y));
        const float f = y - iy;
        if (steep) {
            Plot(d, iy, x, colour, 1 - f);
            Plot(d, iy + 1, x, colour, f);
        } else {
            Plot(d, x, iy, colour, 1 - f);
            Plot(d, x, iy + 1, colour, f);
        }
    }
}

}  // namespace

bool Scribble(const ImageView& source, const ImageView& destination, int density, std::uint64_t seed, int length) {
    if (!UsablePair(source, destination)) return false;
    const int n = std::clamp(density, 0, 10000), l = std::clamp(length, 0, 100);
    const int w = source.width, h = source.height, bpp = source.bytesPerPixel;
    for (int y = 0; y < h; ++y)
        std::copy(source.row(y), source.row(y) + static_cast<std::size_t>(w) * bpp, destination.row(y));
    const long long strokes = static_cast<long long>(n) * w * h / 10000;
    if (l == 0 || strokes == 0) return true;
    CounterStream stream(CallKey(seed), 0);
    auto luma = [&](int x, int y) {
        const std::uint8_t* p = source.row(ClampIndex(y, h)) + ClampIndex(x, w) * bpp;
        return static_cast<float>(GreyOf(p[0], p[1], p[2]));
    };
    for (long long k = 0; k < strokes; ++k) {
        const int x = static_cast<int>(stream.Below(static_cast<std::uint32_t>(w)));
        const int y = static_cast<int>(stream.Below(static_cast<std::uint32_t>(h)));
        const float gx = luma(x + 1, y) - luma(x - 1, y), gy = luma(x, y + 1) - luma(x, y - 1);
        float ux = -gy, uy = gx;  // along the isophote
        const float norm = std::sqrt(ux * ux + uy * uy);
        if (norm > 0) {
            ux /= norm;
            uy /= norm;
        } else {  // flat: a direction of its own
            const float a = stream.UniformFloat() * 6.2831853f;
            ux = std::cos(a);
            uy = std::sin(a);
        }
        const std::uint8_t* colour = source.row(y) + x * bpp;
        const float sx = x + 0.5f, sy = y + 0.5f;
        WuLine(destination, sx, sy, sx + ux * l, sy + uy * l, colour);
    }
    return true;
}

}  // namespace orv::kit
