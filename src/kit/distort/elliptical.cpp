// Elliptical: the whole picture drawn into an ellipse about a centre. A point at elliptical
// radius rho (1 on the ellipse) and direction u samples c + u rho t, where t is the distance
// from c along u to the picture's border: the ellipse's inside shows the picture from its
// centre out to its edges, and the outside (rho above 1) meets the edge mode.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/transform.h"

namespace orv::kit {

namespace {

struct Elliptical {
    PointF centre;
    double a, b;
    double width, height;

    // The distance from the centre along (ux, uy), a unit vector, to the border of
    // [0, width] x [0, height] (0 when the centre lies outside in that direction).
    double ToBorder(double ux, double uy) const {
        double t = std::numeric_limits<double>::infinity();
        if (ux > 0) t = std::min(t, (width - centre.x) / ux);
        if (ux < 0) t = std::min(t, -centre.x / ux);
        if (uy > 0) t = std::min(t, (height - centre.y) / uy);
        if (uy < 0) t = std::min(t, -centre.y / uy);
        return std::isfinite(t) ? std::max(0.0, t) : 0;
    }

    PointF operator()(PointF p) const {
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r == 0) return p;
        const double ux = dx / r, uy = dy / r;
        const double ex = dx / a, ey = dy / b;
        const double rho = std::sqrt(ex * ex + ey * ey);
        const double t = ToBorder(ux, uy) * rho;
        return {centre.x + ux * t, centre.y + uy * t};
    }
};

}  // namespace

bool TransformList::AddElliptical(int width, int height, double a, double b, int cx, int cy, int edgeMode) {
    EdgeMode edge{};
    if (!std::isfinite(a) || !std::isfinite(b) || !EdgeOf(edgeMode, edge)) return false;
    const Elliptical m{CentreOf(width, height, cx, cy), std::max(1.0, a), std::max(1.0, b), static_cast<double>(width),
                       static_cast<double>(height)};
    return Add(width, height, Pointwise(m), edge);
}

}  // namespace orv::kit
