// Displacement by a grey map: each point moves diagonally by s (g - 128) / 128 pixels, g the
// map's value under the point (the map repeated over the picture), so bright areas pull the
// content from down-right and dark ones from up-left.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "kit/transform.h"

namespace orv::kit {

bool TransformList::AddBumpDisplacement(int width, int height, double strength, const ImageView& map) {
    if (!std::isfinite(strength) || map.empty() || map.bytesPerPixel != 1) return false;
    auto copy = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(map.width) * map.height);
    for (int y = 0; y < map.height; ++y)
        std::memcpy(copy->data() + static_cast<std::size_t>(y) * map.width, map.row(y),
                    static_cast<std::size_t>(map.width));
    const int mw = map.width, mh = map.height;
    const double s = std::clamp(strength, 0.0, 100.0) / 128;
    return Add(width, height, Pointwise([=](PointF p) {
                   const auto x = static_cast<long long>(std::floor(p.x)), y = static_cast<long long>(std::floor(p.y));
                   const long long mx = ((x % mw) + mw) % mw, my = ((y % mh) + mh) % mh;
                   const double shift = s * ((*copy)[static_cast<std::size_t>(my * mw + mx)] - 128);
                   return PointF{p.x + shift, p.y + shift};
               }),
               EdgeMode::Clamp);
}

}  // namespace orv::kit
