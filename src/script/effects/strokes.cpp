// Generators of strokes: polylines drawn with round ends and joins as one shape each, so a
// stroke at less than full opacity never darkens where its segments overlap. Streams, sizes
// and colours as in shapes.cpp; strokes are always antialiased.
//
//   4 "Splines"  n curves (value 4), each the uniform Catmull-Rom spline through k points
//                (5; below 2 is 2) uniform in a square box of side e (7) about a random
//                centre, the side varied by v % (18); width (8; 0 is 1 px), opacity % (17),
//                random colour (16), colour (9..11), mode (15). Each span is cut into pieces
//                of about 2 px.
//   37 "Worms"   n random walks (4) of l steps of 1 px (5) from a random start in a random
//                direction, turning by up to tau / 10 degrees either way at each step (6);
//                width (7; 0 is 1 px), opacity % (16), random colour (15), colour (8..10),
//                mode (14).
//   58 "Trees"   n binary trees (4) growing up from random points of the bottom edge: a trunk
//                of height h (5) and width t (8; 0 is 1 px), then k levels (6) of branching,
//                each branch 0.7 times its parent's length and width (at least 1 px) and
//                turned by +-beta degrees (19) from it; opacity % (17), random colour (16),
//                colour (9..11), mode (15).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "script/effects/coverage.h"
#include "script/effects/effects.h"

namespace orv::script {

namespace {

void Polyline(Coverage& cover, const std::vector<kit::PointF>& points, double radius) {
    if (points.size() == 1) cover.Disc(points[0], radius, true);
    for (std::size_t i = 1; i < points.size(); ++i) cover.Segment(points[i - 1], points[i], radius, true);
}

double Radius(int width) { return std::max(1, width) / 2.0; }

// The uniform Catmull-Rom point between p1 and p2 at t (0..1).
kit::PointF CatmullRom(kit::PointF p0, kit::PointF p1, kit::PointF p2, kit::PointF p3, double t) {
    const double t2 = t * t, t3 = t2 * t;
    auto at = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
    };
    return {at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)};
}

void Branch(Coverage& cover, kit::PointF base, double angle, double length, double width, int levels, double turn) {
    const kit::PointF tip{base.x + std::cos(angle) * length, base.y - std::sin(angle) * length};
    cover.Segment(base, tip, width / 2, true);
    if (levels <= 0) return;
    const double w = std::max(1.0, width * 0.7);
    Branch(cover, tip, angle + turn, length * 0.7, w, levels - 1, turn);
    Branch(cover, tip, angle - turn, length * 0.7, w, levels - 1, turn);
}

}  // namespace

bool Splines(const kit::ImageView& picture, const EffectValues& v) {
    const int k = std::max(2, v[5]);
    std::vector<kit::PointF> knots, points;
    DrawShapes(picture, v, 4, 9, 16, 15, v[17] / 100.0, [&](Coverage& cover, kit::CounterStream& s) {
        const kit::PointF c = Anywhere(picture, s);
        const double side = v[7] * (1 - v[18] / 100.0 * s.Uniform());
        knots.clear();
        for (int j = 0; j < k; ++j) {
            const double x = c.x + (s.Uniform() - 0.5) * side;
            knots.push_back({x, c.y + (s.Uniform() - 0.5) * side});
        }
        points.assign(1, knots[0]);
        for (int j = 0; j + 1 < k; ++j) {
            const kit::PointF p0 = knots[static_cast<std::size_t>(std::max(0, j - 1))];
            const kit::PointF p1 = knots[static_cast<std::size_t>(j)], p2 = knots[static_cast<std::size_t>(j + 1)];
            const kit::PointF p3 = knots[static_cast<std::size_t>(std::min(k - 1, j + 2))];
            const int pieces = std::clamp(static_cast<int>(std::hypot(p2.x - p1.x, p2.y - p1.y) / 2), 1, 4096);
            for (int q = 1; q <= pieces; ++q)
                points.push_back(CatmullRom(p0, p1, p2, p3, static_cast<double>(q) / pieces));
        }
        Polyline(cover, points, Radius(v[8]));
    });
    return true;
}

bool Worms(const kit::ImageView& picture, const EffectValues& v) {
    const double turn = Radians(v[6] / 10.0);
    std::vector<kit::PointF> points;
    DrawShapes(picture, v, 37, 8, 15, 14, v[16] / 100.0, [&](Coverage& cover, kit::CounterStream& s) {
        kit::PointF p = Anywhere(picture, s);
        double heading = s.Uniform() * 2 * std::numbers::pi;
        points.assign(1, p);
        for (int step = 0; step < v[5]; ++step) {
            heading += turn * (2 * s.Uniform() - 1);
            p = {p.x + std::cos(heading), p.y - std::sin(heading)};
            points.push_back(p);
        }
        Polyline(cover, points, Radius(v[7]));
    });
    return true;
}

bool Trees(const kit::ImageView& picture, const EffectValues& v) {
    DrawShapes(picture, v, 58, 9, 16, 15, v[17] / 100.0, [&](Coverage& cover, kit::CounterStream& s) {
        const kit::PointF base{s.Uniform() * picture.width, static_cast<double>(picture.height)};
        Branch(cover, base, std::numbers::pi / 2, v[5], std::max(1, v[8]), v[6], Radians(v[19]));
    });
    return true;
}

}  // namespace orv::script
