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

    // The turn at (dx, dy) from the centre, or false outside the ellipse.
    bool Turn(double dx, double dy, double& cosA, double& sinA) const {
        if (inverseRx == 0 || inverseRy == 0) return false;
        const double ex = dx * inverseRx, ey = dy * inverseRy;
        const double d2 = ex * ex + ey * ey;
        if (!(d2 < 1)) return false;
        const double d = std::sqrt(d2);
        double a = angle * (1 - d) * (1 - d);
        if (waves != 0) a *= std::cos(2 * std::numbers::pi * waves * d);
        cosA = std::cos(a);
        sinA = std::sin(a);
        return true;
    }

    PointF operator()(PointF p) const {
        double c, s;
        if (!Turn(p.x - centre.x, p.y - centre.y, c, s)) return p;
        const PointF t = Turned(p.x - centre.x, p.y - centre.y, c, s);
        return {centre.x + t.x, centre.y + t.y};
    }

    // A row of points at once. Where the row is a run of points one apart on whole or half
    // pixels (the pixel centres a first mapping sees) and the centre lies on a whole or half
    // pixel too, every offset is exact, so the points mirrored about the centre's column lie
    // at exactly opposite offsets and turn by exactly the same angle: it is computed once for
    // both.
    void operator()(PointF* points, int count) const {
        if (count <= 0) return;
        auto onHalves = [](double v) { return std::fabs(v) < 1e9 && 2 * v == std::floor(2 * v); };
        const double x0 = points[0].x, y = points[0].y;
        bool paired = onHalves(x0) && onHalves(centre.x);
        for (int x = 1; x < count && paired; ++x) paired = points[x].x == x0 + x && points[x].y == y;
        // Point x and point m0 - x lie at opposite offsets from the centre.
        const long long m0 = paired ? static_cast<long long>(2 * (centre.x - x0)) : -1;
        for (int x = 0; x < count; ++x) {
            const long long m = m0 - x;
            const bool partner = paired && m >= 0 && m < count && m != x;
            if (partner && m < x) continue;  // done with its partner
            const PointF p = points[x];
            double c, s;
            if (!Turn(p.x - centre.x, p.y - centre.y, c, s)) continue;
            const PointF t = Turned(p.x - centre.x, p.y - centre.y, c, s);
            points[x] = {centre.x + t.x, centre.y + t.y};
            if (partner) {
                PointF& q = points[static_cast<std::size_t>(m)];
                const PointF u = Turned(q.x - centre.x, q.y - centre.y, c, s);
                q = {centre.x + u.x, centre.y + u.y};
            }
        }
    }
};

// Degrees to radians.
constexpr double Radians(double degrees) { return degrees * (std::numbers::pi / 180); }

}  // namespace orv::kit
