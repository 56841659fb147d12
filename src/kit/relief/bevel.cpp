// Bevel: a raised frame of width w along the sides. At distance delta < w from a side, t =
// (1 - delta / w)^(e / 100); the top and left sides lighten toward white by t k / 255, the
// bottom and right darken toward black by t k / 255, each with its own strength k; where two
// sides meet the nearer one wins (a mitred corner). Inside the frame nothing changes. sunken
// exchanges light and dark. `sides` other than 3 (all four) are taken as 3. R, G, B.
#include <algorithm>
#include <cmath>

#include "kit/executor.h"
#include "kit/picture_checks.h"
#include "kit/relief/relief.h"

namespace orv::kit {

bool Bevel(const ImageView& picture, int width, int, int sunken, double top, double left, double bottom, double right,
           double exponent) {
    if (!Usable(picture)) return false;
    for (double v : {top, left, bottom, right, exponent})
        if (!Finite(v)) return false;
    const int bw = std::clamp(width, 0, 10000);
    if (bw == 0) return true;
    const double e = std::clamp(exponent, 1.0, 500.0) / 100.0;
    // Strength and direction (+1 toward white, -1 toward black) of each side.
    const double k[4] = {std::clamp(top, 0.0, 255.0) / 255.0, std::clamp(left, 0.0, 255.0) / 255.0,
                         std::clamp(bottom, 0.0, 255.0) / 255.0, std::clamp(right, 0.0, 255.0) / 255.0};
    const double lightSign = sunken != 0 ? -1.0 : 1.0;
    const int W = picture.width, H = picture.height, bpp = picture.bytesPerPixel;
    ParallelFor(H, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* p = picture.row(y);
            for (int x = 0; x < W; ++x, p += bpp) {
                const int distance[4] = {y, x, H - 1 - y, W - 1 - x};
                int side = 0;
                for (int s = 1; s < 4; ++s)
                    if (distance[s] < distance[side]) side = s;
                if (distance[side] >= bw) continue;
                const double t = std::pow(1.0 - static_cast<double>(distance[side]) / bw, e) * k[side];
                const bool lighten = (side <= 1) == (lightSign > 0);
                for (int c = 0; c < 3; ++c) {
                    const double v = p[c];
                    p[c] = RoundToByte(lighten ? v + (255.0 - v) * t : v * (1.0 - t));
                }
            }
        }
    });
    return true;
}

}  // namespace orv::kit
