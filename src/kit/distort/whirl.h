// The whirl, shared by the transform list's spin and the runner's twirl: inside an ellipse
// about a centre, each point samples the point turned about the centre by an angle that
// falls from `angle` at the centre to 0 at the rim, as (1 - d)^2 of the elliptical radius d,
// optionally waving with the radius.
#pragma once

#include <algorithm>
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
    // both. The followers (points whose partner comes before them) are then one run, and the
    // leaders the runs on either side of it.
    void operator()(PointF* points, int count) const {
        if (count <= 0 || inverseRx == 0 || inverseRy == 0) return;
        auto onHalves = [](double v) { return std::fabs(v) < 1e9 && 2 * v == std::floor(2 * v); };
        const double x0 = points[0].x, y = points[0].y;
        bool paired = onHalves(x0) && onHalves(centre.x);
        for (int x = 1; x < count && paired; ++x) paired = points[x].x == x0 + x && points[x].y == y;
        // Point x and point m0 - x lie at opposite offsets from the centre.
        const long long m0 = paired ? static_cast<long long>(2 * (centre.x - x0)) : -1;
        const long long followersBegin = std::clamp(m0 / 2 + 1, 0LL, static_cast<long long>(count));
        const long long followersEnd = std::clamp(m0 + 1, followersBegin, static_cast<long long>(count));
        TurnLeaders(points, 0, static_cast<int>(followersBegin), m0, count);
        TurnLeaders(points, static_cast<int>(followersEnd), count, m0, count);
    }

  private:
    // Turns points [begin, end) and the partner m0 - x of each that has one in the row, in
    // runs: the offsets and squared radii of a run first (branch-free arithmetic the compiler
    // can do several points at a time), then the angles, then the sines and cosines of the
    // points inside, then the turns. Each value is the one Turn gives.
    void TurnLeaders(PointF* points, int begin, int end, long long m0, int count) const {
        constexpr int kRun = 128;
        double dx[kRun], dy[kRun], d2[kRun], a[kRun], c[kRun], s[kRun];
        for (int r = begin; r < end; r += kRun) {
            const int n = std::min(kRun, end - r);
            for (int i = 0; i < n; ++i) {
                dx[i] = points[r + i].x - centre.x;
                dy[i] = points[r + i].y - centre.y;
                const double ex = dx[i] * inverseRx, ey = dy[i] * inverseRy;
                d2[i] = ex * ex + ey * ey;
            }
            for (int i = 0; i < n; ++i) {
                if (!(d2[i] < 1)) continue;
                const double d = std::sqrt(d2[i]);
                a[i] = angle * (1 - d) * (1 - d);
                if (waves != 0) a[i] *= std::cos(2 * std::numbers::pi * waves * d);
            }
            for (int i = 0; i < n; ++i) {
                if (!(d2[i] < 1)) continue;
                c[i] = std::cos(a[i]);
                s[i] = std::sin(a[i]);
            }
            for (int i = 0; i < n; ++i) {
                if (!(d2[i] < 1)) continue;
                const PointF t = Turned(dx[i], dy[i], c[i], s[i]);
                points[r + i] = {centre.x + t.x, centre.y + t.y};
                const long long m = m0 - (r + i);
                if (m < 0 || m >= count || m == r + i) continue;
                PointF& q = points[static_cast<std::size_t>(m)];
                const PointF u = Turned(q.x - centre.x, q.y - centre.y, c[i], s[i]);
                q = {centre.x + u.x, centre.y + u.y};
            }
        }
    }
};

// Degrees to radians.
constexpr double Radians(double degrees) { return degrees * (std::numbers::pi / 180); }

}  // namespace orv::kit
