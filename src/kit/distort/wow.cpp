// Wow: an angular ripple about the picture centre. A point at polar (r, phi) samples the point
// at (r, phi + (pi / 8) sin(2 pi r / R)), so rings of the picture turn back and forth.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/distort/whirl.h"
#include "kit/transform.h"

namespace orv::kit {

bool TransformList::AddWow(int width, int height, double radius, int edgeMode) {
    EdgeMode edge{};
    if (!std::isfinite(radius) || !EdgeOf(edgeMode, edge)) return false;
    const PointF c = CentreOf(width, height, 0, 0);
    const double k = 2 * std::numbers::pi / std::max(2.0, radius);
    return Add(width, height, Pointwise([=](PointF p) {
                   const double dx = p.x - c.x, dy = p.y - c.y;
                   const double turn = (std::numbers::pi / 8) * std::sin(k * std::sqrt(dx * dx + dy * dy));
                   const PointF t = Turned(dx, dy, std::cos(turn), std::sin(turn));
                   return PointF{c.x + t.x, c.y + t.y};
               }),
               edge);
}

}  // namespace orv::kit
