// Marble: a turbulent displacement. Each point moves by 4k times a pair of four-octave
// gradient-noise values (persistence 1/2, in -1..1) read at the point scaled by the two
// scales, the second pair offset so that x and y move independently. The permutation is
// fixed, so the same values always give the same veins.
#include <algorithm>
#include <cmath>
#include <memory>

#include "kit/gradient_noise.h"
#include "kit/transform.h"

namespace orv::kit {

namespace {

constexpr std::uint64_t kMarbleKey = 0x4D41524231ull;  // a fixed permutation

}  // namespace

bool TransformList::AddMarble(int width, int height, double k, double sx, double sy) {
    if (!std::isfinite(k) || !std::isfinite(sx) || !std::isfinite(sy)) return false;
    const double amount = 4 * std::clamp(k, 0.5, 5.5);
    const double ix = 1 / std::clamp(sx, 3.0, 83.0), iy = 1 / std::clamp(sy, 3.0, 83.0);
    auto noise = std::make_shared<const GradientNoise>(kMarbleKey);
    return Add(width, height, Pointwise([=](PointF p) {
                   const double u = p.x * ix, v = p.y * iy;
                   const double tx = std::clamp(noise->Fractal(u, v, 4, 0.5), -1.0, 1.0);
                   const double ty = std::clamp(noise->Fractal(u + 5.2, v + 1.3, 4, 0.5), -1.0, 1.0);
                   return PointF{p.x + amount * tx, p.y + amount * ty};
               }),
               EdgeMode::Clamp);
}

}  // namespace orv::kit
