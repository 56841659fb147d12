// The shade of a relief, shared by the kit's emboss and the runner's bump and emboss filters.
//
// A one-byte plane is read as heights h = value / 255. gx and gy are the raw Sobel sums of h
// (1-2-1 weights, not normalised; x to the right, y up), edges clamped. With depth d the
// surface normal is N = (-gx d / 6, -gy d / 6, 1) and the light L = (cos az cos el, sin az
// cos el, sin el) (radians); shade = max(0, N.L) / |N|, so a flat area gets sin el.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "kit/filters/window_sums.h"
#include "kit/image_view.h"

namespace orv::kit {

class ReliefShade {
  public:
    // The Sobel sums of bytes lie in -1020..1020.
    static constexpr int kSumRange = 1020;

    ReliefShade(double azimuth, double elevation, double depth) : z_(std::sin(elevation)) {
        const double lx = std::cos(azimuth) * std::cos(elevation), ly = std::sin(azimuth) * std::cos(elevation);
        // Each sum's share of N.L and of |N|^2, worked out once: the same products as at
        // every pixel.
        for (int g = -kSumRange; g <= kSumRange; ++g) {
            const double n = -(g / 255.0) * depth / 6;
            const auto i = static_cast<std::size_t>(g + kSumRange);
            alongX_[i] = n * lx, alongY_[i] = n * ly, square_[i] = n * n;
        }
    }

    // max(0, N.L) / |N| for the Sobel sums of a pixel.
    double operator()(int gx, int gy) const {
        const auto i = static_cast<std::size_t>(gx + kSumRange), j = static_cast<std::size_t>(gy + kSumRange);
        return std::max(0.0, alongX_[i] + alongY_[j] + z_) / std::sqrt(square_[i] + square_[j] + 1.0);
    }

  private:
    std::array<double, 2 * kSumRange + 1> alongX_{}, alongY_{}, square_{};
    double z_;
};

// Calls shade(x, s) for every pixel x of row y of the height plane, s its shade. Rows are
// independent, so they may be shared out in any blocks.
template <class F>
void ShadeRow(const ImageView& heights, int y, const ReliefShade& relief, F shade) {
    const int w = heights.width, h = heights.height;
    const std::uint8_t* up = heights.row(ClampIndex(y - 1, h));
    const std::uint8_t* mid = heights.row(y);
    const std::uint8_t* down = heights.row(ClampIndex(y + 1, h));
    for (int x = 0; x < w; ++x) {
        const int l = ClampIndex(x - 1, w), r = ClampIndex(x + 1, w);
        const int gx = (up[r] + 2 * mid[r] + down[r]) - (up[l] + 2 * mid[l] + down[l]);
        const int gy = (up[l] + 2 * up[x] + up[r]) - (down[l] + 2 * down[x] + down[r]);
        shade(x, relief(gx, gy));
    }
}

}  // namespace orv::kit
