/*
 * Turns shapes into closed polygons or digital lines and writes them pixel by pixel through Put,
 * which does the final clipping. Fills and wide strokes end in the scan-line loop of FillPolygons,
 * thin strokes in Line. Both charge the shared budget through Spend before they paint, so a
 * refused row, span or line is left out whole while what was painted earlier stays.
 */
#include "kit/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::kit {

namespace {

struct Crossing {
    double x;
    int direction;
};

// Coordinates far outside any picture are clamped so that every later conversion to an
// integer is defined.
constexpr double kFar = 1.0e7;
// NaN and both infinities become 0, not the nearest limit; a finite 1e12 becomes 1e7, which fits
// even a 32-bit long.
inline double Clamp(double v) { return std::isfinite(v) ? std::clamp(v, -kFar, kFar) : 0.0; }

}  // namespace

void Rasterizer::Put(long x, long y, Rgb colour) {
    if (x < 0 || y < 0 || x >= target_.width || y >= target_.height) return;
    std::uint8_t* p = target_.row(static_cast<int>(y)) + static_cast<std::ptrdiff_t>(x) * target_.bytesPerPixel;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    if (target_.bytesPerPixel == 4) p[3] = 255;
}

// Crossings of all the polygons are gathered row by row and sorted together, so holes and overlaps
// come out of the fill rule alone. Empty input returns 0.
std::uint64_t Rasterizer::FillPolygons(std::span<const std::vector<PointD>> polygons, FillRule rule, Rgb colour) {
    double top = kFar, bottom = -kFar;
    std::size_t edges = 0;
    for (const auto& poly : polygons) {
        edges += poly.size();
        for (const PointD& p : poly) {
            top = std::min(top, Clamp(p.y));
            bottom = std::max(bottom, Clamp(p.y));
        }
    }
    if (edges == 0 || target_.empty()) return 0;
    // Rows whose centre lies within [top, bottom].
    const long first = std::max<long>(0, static_cast<long>(std::ceil(top - 0.5)));
    // Vertices from y = 1.2 to 3.5 give rows ceil(0.7) = 1 to floor(3.0) = 3. Row 3 has its centre
    // on the lowest vertex, where the half-open test finds no crossing, so it stays unpainted.
    const long last = std::min<long>(target_.height - 1, static_cast<long>(std::floor(bottom - 0.5)));
    std::uint64_t work = 0;
    std::vector<Crossing> crossings;
    for (long y = first; y <= last; ++y) {
        if (!Spend(edges)) break;
        const double cy = static_cast<double>(y) + 0.5;
        crossings.clear();
        for (const auto& poly : polygons) {
            const std::size_t n = poly.size();
            for (std::size_t i = 0; i < n; ++i) {
                const PointD a{Clamp(poly[i].x), Clamp(poly[i].y)};
                // The modulo joins the last vertex to the first, so callers need not repeat the
                // first point; if they do, the extra edge has no height and is skipped.
                const PointD b{Clamp(poly[(i + 1) % n].x), Clamp(poly[(i + 1) % n].y)};
                // Half-open in y so that a vertex on the scan line counts once.
                if ((a.y <= cy) == (b.y <= cy)) continue;
                // The test above guarantees that a.y and b.y differ, so the division is defined.
                const double x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
                crossings.push_back({x, b.y > a.y ? 1 : -1});
            }
        }
        work += edges;
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].direction;
            // Two nested polygons running the same way give windings 1, 2, 1 and fill solid under
            // NonZero; running opposite ways they give 1, 0, 1 and leave a hole. EvenOdd leaves
            // the hole in both cases.
            const bool inside = rule == FillRule::EvenOdd ? (i % 2) == 0 : winding != 0;
            if (!inside) continue;
            // Pixels whose centre lies in [x0, x1).
            const long x0 = std::max<long>(0, static_cast<long>(std::ceil(crossings[i].x - 0.5)));
            // Crossings at 2.3 and 5.5 give ceil(1.8) = 2 and ceil(5.0) = 5, so pixels 2, 3 and 4
            // are painted. Pixel 5, centred on the crossing, belongs to a shape starting there, so
            // neighbours neither overlap nor leave a gap.
            const long x1 = std::min<long>(target_.width, static_cast<long>(std::ceil(crossings[i + 1].x - 0.5)));
            if (x1 <= x0) continue;
            if (!Spend(static_cast<std::uint64_t>(x1 - x0))) return work;
            for (long x = x0; x < x1; ++x) Put(x, y, colour);
            work += static_cast<std::uint64_t>(x1 - x0);
        }
    }
    return work;
}

std::uint64_t Rasterizer::FillPolygon(std::span<const PointD> polygon, FillRule rule, Rgb colour) {
    const std::vector<PointD> one(polygon.begin(), polygon.end());
    return FillPolygons(std::span<const std::vector<PointD>>(&one, 1), rule, colour);
}

// Clips first, then steps along the longer axis, one pixel a step, so the line has no gaps.
std::uint64_t Rasterizer::Line(PointD a, PointD b, Rgb colour) {
    a = {Clamp(a.x), Clamp(a.y)};
    b = {Clamp(b.x), Clamp(b.y)};
    // Clip to a margin around the picture (Liang-Barsky) so that only pixels that can land are
    // walked.
    const double lo[2] = {-1.0, -1.0}, hi[2] = {target_.width + 1.0, target_.height + 1.0};
    double t0 = 0.0, t1 = 1.0;
    const double d[2] = {b.x - a.x, b.y - a.y}, o[2] = {a.x, a.y};
    for (int axis = 0; axis < 2; ++axis) {
        // A segment parallel to this axis would divide by zero below; it is either wholly outside
        // or not limited by this axis.
        if (d[axis] == 0.0) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return 0;
            continue;
        }
        // On a picture 100 wide, a line from x = -50 to 150 gives ta = 49 / 200 = 0.245 and tb =
        // 151 / 200 = 0.755, the fractions where it enters and leaves the margin.
        double ta = (lo[axis] - o[axis]) / d[axis], tb = (hi[axis] - o[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return 0;
    }
    const PointD p{a.x + t0 * d[0], a.y + t0 * d[1]}, q{a.x + t1 * d[0], a.y + t1 * d[1]};
    // A digital line through the pixels that hold the end points.
    const long x0 = static_cast<long>(std::floor(p.x)), y0 = static_cast<long>(std::floor(p.y));
    const long x1 = static_cast<long>(std::floor(q.x)), y1 = static_cast<long>(std::floor(q.y));
    const long steps = std::max(std::labs(x1 - x0), std::labs(y1 - y0));
    if (!Spend(static_cast<std::uint64_t>(steps) + 1)) return 0;
    for (long i = 0; i <= steps; ++i) {
        // Both ends in one pixel give no steps, and 0 / 0 must be avoided; that pixel is still
        // painted once.
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / static_cast<double>(steps);
        Put(std::lround(static_cast<double>(x0) + t * static_cast<double>(x1 - x0)),
            std::lround(static_cast<double>(y0) + t * static_cast<double>(y1 - y0)), colour);
    }
    return static_cast<std::uint64_t>(steps + 1);
}

std::uint64_t Rasterizer::StrokePolyline(std::span<const PointD> points, bool closed, double width, Rgb colour) {
    if (points.empty() || exhausted()) return 0;
    // The size cannot wrap below zero here, as an empty list has already returned.
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    std::uint64_t work = 0;
    // Written as a negation so that a NaN width also takes the thin-line path.
    if (!(width >= 1.5)) {
        if (points.size() == 1) return Line(points[0], points[0], colour);
        for (std::size_t i = 0; i < segments; ++i) work += Line(points[i], points[(i + 1) % points.size()], colour);
        return work;
    }
    const double half = std::min(width, 2.0 * kFar) / 2.0;
    // A single open point has no segments but still gets one pass, with b equal to a; its length
    // of 0 skips the quad, and the loop after this one paints it as a disc.
    for (std::size_t i = 0; i < segments || (segments == 0 && i == 0); ++i) {
        const PointD a = points[i], b = points[(i + 1) % points.size()];
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        if (length > 0 && std::isfinite(length)) {
            // The segment's normal scaled to half the width: from (0, 0) to (10, 0) at width 4 it
            // is (0, 2), so the quad spans y = -2 to 2.
            const double nx = -dy / length * half, ny = dx / length * half;
            const PointD quad[4] = {
                {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
            work += FillPolygon(quad, FillRule::NonZero, colour);
        }
    }
    // Round joins and caps.
    for (const PointD& p : points)
        work += FillPolygon(EllipsePolygon(p.x - half, p.y - half, p.x + half, p.y + half), FillRule::NonZero, colour);
    return work;
}

// Opposite sides may come in either order, since the radii are absolute. A larger radius of 10
// gives 30 vertices; small shapes get 8 and huge ones 2048.
std::vector<PointD> Rasterizer::EllipsePolygon(double left, double top, double right, double bottom) {
    const double cx = (Clamp(left) + Clamp(right)) / 2, cy = (Clamp(top) + Clamp(bottom)) / 2;
    const double rx = std::abs(Clamp(right) - Clamp(left)) / 2, ry = std::abs(Clamp(bottom) - Clamp(top)) / 2;
    // About one vertex per two pixels of circumference, within sensible bounds.
    const int n = static_cast<int>(std::clamp(std::max(rx, ry) * 3.0, 8.0, 2048.0));
    std::vector<PointD> poly(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / n;
        poly[static_cast<std::size_t>(i)] = {cx + rx * std::cos(angle), cy + ry * std::sin(angle)};
    }
    return poly;
}

}  // namespace orv::kit
