// Emboss: the colour picture shaded as if its grey heights were a relief lit from one side.
// Heights h = grey / 255; gx, gy the raw Sobel sums of h (1-2-1 weights, x to the right, y
// up); the surface normal N = (-gx d / 6, -gy d / 6, 1) and the light L = (cos az cos el,
// sin az cos el, sin el); out = colour x max(0, N.L) / |N|. A flat area gets sin el.
#include <algorithm>
#include <cmath>

#include "kit/executor.h"
#include "kit/filters/window_sums.h"
#include "kit/picture_checks.h"
#include "kit/relief/relief.h"

namespace orv::kit {

bool Emboss(const ImageView& heights, double azimuth, double elevation, int depth, const ImageView& colour,
            const ImageView& destination) {
    if (heights.empty() || heights.bytesPerPixel != 1 || !Usable(colour) || !Usable(destination)) return false;
    if (!SameShape(colour, destination) || heights.width != colour.width || heights.height != colour.height)
        return false;
    if (!Finite(azimuth) || !Finite(elevation)) return false;
    const double d = std::clamp(depth, 1, 100);
    const double lx = std::cos(azimuth) * std::cos(elevation), ly = std::sin(azimuth) * std::cos(elevation),
                 lz = std::sin(elevation);
    const int w = heights.width, h = heights.height, bpp = colour.bytesPerPixel;
    ParallelFor(h, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* up = heights.row(ClampIndex(y - 1, h));
            const std::uint8_t* mid = heights.row(y);
            const std::uint8_t* down = heights.row(ClampIndex(y + 1, h));
            const std::uint8_t* c = colour.row(y);
            std::uint8_t* o = destination.row(y);
            for (int x = 0; x < w; ++x) {
                const int l = ClampIndex(x - 1, w), r = ClampIndex(x + 1, w);
                const double gx = ((up[r] + 2 * mid[r] + down[r]) - (up[l] + 2 * mid[l] + down[l])) / 255.0;
                const double gy = ((up[l] + 2 * up[x] + up[r]) - (down[l] + 2 * down[x] + down[r])) / 255.0;
                const double nx = -gx * d / 6, ny = -gy * d / 6;
                const double shade = std::max(0.0, nx * lx + ny * ly + lz) / std::sqrt(nx * nx + ny * ny + 1.0);
                for (int k = 0; k < 3; ++k) o[x * bpp + k] = RoundToByte(c[x * bpp + k] * shade);
                if (bpp == 4) o[x * 4 + 3] = c[x * 4 + 3];
            }
        }
    });
    return true;
}

}  // namespace orv::kit
