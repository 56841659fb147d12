// The whirl, shared by the transform list's spin and the runner's twirl: inside an ellipse
// about a centre, each point samples the point turned about the centre by an angle that
// falls from `angle` at the centre to 0 at the rim, as (1 - d)^2 of the elliptical radius d,
// optionally waving with the radius.
#pragma once

#include <cmath>
#include <numbers>

#include "kit/remap.h"

namespace orv::kit {

// Rot(a) turns counter-clockwise on screen (y grows downwards): (x, y) -> (x cos a + y sin a,
// -x sin a + y cos a).
constexpr PointF Turned(double x, double y, double cosA, double sinA) {
    return {x * cosA + y * sinA, -x * sinA + y * cosA};
}

struct Whirl {
    PointF centre;
    double inverseRx = 0, inverseRy = 0;  // 1 / semi-axes; 0 turns nothing
    double angle = 0;                     // radians at the centre
    double waves = 0;                     // waves of the angle over the radius (0: none)

    PointF operator()(PointF p) const {
        if (inverseRx == 0 || inverseRy == 0) return p;
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        const double ex = dx * inverseRx, ey = dy * inverseRy;
        const double d2 = ex * ex + ey * ey;
        if (!(d2 < 1)) return p;
        const double d = std::sqrt(d2);
        double a = angle * (1 - d) * (1 - d);
        if (waves != 0) a *= std::cos(2 * std::numbers::pi * waves * d);
        const PointF t = Turned(dx, dy, std::cos(a), std::sin(a));
        return {centre.x + t.x, centre.y + t.y};
    }
};

// Degrees to radians.
constexpr double Radians(double degrees) { return degrees * (std::numbers::pi / 180); }

}  // namespace orv::kit
