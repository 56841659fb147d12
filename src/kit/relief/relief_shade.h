// The shade of a relief, shared by the kit's emboss and the runner's bump and emboss filters.
//
// A one-byte plane is read as heights h = value / 255. gx and gy are the raw Sobel sums of h
// (1-2-1 weights, not normalised; x to the right, y up), edges clamped. With depth d the
// surface normal is N = (-gx d / 6, -gy d / 6, 1) and the light L = (cos az cos el, sin az
// cos el, sin el) (radians); shade = max(0, N.L) / |N|, so a flat area gets sin el.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kit/filters/window_sums.h"
#include "kit/image_view.h"

namespace orv::kit {

struct ReliefLight {
    double x = 0, y = 0, z = 1;

    ReliefLight(double azimuth, double elevation)
        : x(std::cos(azimuth) * std::cos(elevation)),
          y(std::sin(azimuth) * std::cos(elevation)),
          z(std::sin(elevation)) {}

    // The shade for Sobel sums of the plane's bytes (the division by 255 happens here).
    double Shade(int gx, int gy, double depth) const {
        const double nx = -(gx / 255.0) * depth / 6, ny = -(gy / 255.0) * depth / 6;
        return std::max(0.0, nx * x + ny * y + z) / std::sqrt(nx * nx + ny * ny + 1.0);
    }
};

// Calls shade(x, s) for every pixel x of row y of the height plane, s its shade. Rows are
// independent, so they may be shared out in any blocks.
template <class F>
void ShadeRow(const ImageView& heights, int y, const ReliefLight& light, double depth, F shade) {
    const int w = heights.width, h = heights.height;
    const std::uint8_t* up = heights.row(ClampIndex(y - 1, h));
    const std::uint8_t* mid = heights.row(y);
    const std::uint8_t* down = heights.row(ClampIndex(y + 1, h));
    for (int x = 0; x < w; ++x) {
        const int l = ClampIndex(x - 1, w), r = ClampIndex(x + 1, w);
        const int gx = (up[r] + 2 * mid[r] + down[r]) - (up[l] + 2 * mid[l] + down[l]);
        const int gy = (up[l] + 2 * up[x] + up[r]) - (down[l] + 2 * down[x] + down[r]);
        shade(x, light.Shade(gx, gy, depth));
    }
}

}  // namespace orv::kit
