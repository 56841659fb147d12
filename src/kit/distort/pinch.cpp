// Pinch and lens: inside a circle about a centre, the distance to the centre is scaled by a
// power of sin(pi d / 2), d the distance over the radius; the factor is 1 at the rim, so the
// picture joins the outside without a seam. Pinch takes the power -s (content drawn toward
// the centre), the lens the power 1/2 (content magnified at the centre).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/transform.h"

namespace orv::kit {

namespace {

struct SinePower {
    PointF centre;
    double inverseRadius = 0;  // 0: nothing changes
    double power = 0;

    PointF operator()(PointF p) const {
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        const double d = std::sqrt(dx * dx + dy * dy) * inverseRadius;
        if (!(d < 1) || d == 0) return p;
        const double k = std::pow(std::sin(std::numbers::pi * d / 2), power);
        return {centre.x + dx * k, centre.y + dy * k};
    }
};

}  // namespace

bool TransformList::AddPinch(int width, int height, double radius, double strength, int cx, int cy) {
    if (!std::isfinite(radius) || !std::isfinite(strength)) return false;
    const SinePower m{CentreOf(width, height, cx, cy), radius >= 1 ? 1 / radius : 0,
                      -std::clamp(strength, 0.0, 100.0) / 100};
    return Add(width, height, Pointwise(m), EdgeMode::Clamp);
}

bool TransformList::AddLens(int width, int height, double radius, int cx, int cy) {
    if (!std::isfinite(radius)) return false;
    const SinePower m{CentreOf(width, height, cx, cy), radius >= 1 ? 1 / radius : 0, 0.5};
    return Add(width, height, Pointwise(m), EdgeMode::Clamp);
}

}  // namespace orv::kit
