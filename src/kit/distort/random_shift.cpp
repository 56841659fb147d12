// Frosted glass: every pixel samples a pixel a random whole step away, i and j uniform in
// -d..d. The step is a pure function of the key and the pixel's place.
#include <algorithm>
#include <cmath>

#include "kit/counter_stream.h"
#include "kit/transform.h"

namespace orv::kit {

bool TransformList::AddRandom(int width, int height, double d, std::uint64_t key) {
    if (!std::isfinite(d)) return false;
    const auto reach = static_cast<std::uint32_t>(std::clamp(d, 0.0, 50.0));
    const std::uint32_t span = 2 * reach + 1;
    return Add(width, height, Pointwise([=](PointF p) {
                   const auto x = static_cast<std::int64_t>(std::floor(p.x)),
                              y = static_cast<std::int64_t>(std::floor(p.y));
                   CounterStream s(key, static_cast<std::uint64_t>(y) * 0x100000000ull + static_cast<std::uint64_t>(x));
                   const double i = static_cast<double>(s.Below(span)) - reach;
                   const double j = static_cast<double>(s.Below(span)) - reach;
                   return PointF{p.x + i, p.y + j};
               }),
               EdgeMode::Clamp);
}

}  // namespace orv::kit
