// Ripple: concentric waves about a centre that fade out at the radius; each point moves
// along the line from the centre by A sin(2 pi r / wavelength)(1 - r / radius).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/transform.h"

namespace orv::kit {

namespace {

struct Ripple {
    PointF centre;
    double radius, wavelength, amplitude;

    PointF operator()(PointF p) const {
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (!(r < radius) || r == 0) return p;
        const double shift = amplitude * std::sin(2 * std::numbers::pi * r / wavelength) * (1 - r / radius);
        return {p.x + dx / r * shift, p.y + dy / r * shift};
    }
};

}  // namespace

bool TransformList::AddRipple(int width, int height, double radius, double wavelength, double amplitude, double cx,
                              double cy, int edgeMode) {
    EdgeMode edge{};
    if (!std::isfinite(radius) || !std::isfinite(wavelength) || !std::isfinite(amplitude) || !std::isfinite(cx) ||
        !std::isfinite(cy) || !EdgeOf(edgeMode, edge))
        return false;
    const Ripple m{CentreOf(width, height, cx, cy), radius, std::max(2.0, wavelength),
                   std::clamp(amplitude, -10000.0, 10000.0)};
    return Add(width, height, Pointwise(m), edge);
}

}  // namespace orv::kit
