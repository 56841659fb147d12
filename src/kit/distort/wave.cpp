// Wave and zig-zag: displacements periodic in the other axis. The wave moves x by a sine of y
// and y by a sine of x; the zig-zag moves x by a triangle wave of y.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/transform.h"

namespace orv::kit {

// The triangle wave of period 1: -1 at whole numbers, +1 half-way between.
constexpr double Triangle(double t) {
    const double n = t - std::floor(t + 0.5);
    return 4 * (n < 0 ? -n : n) - 1;
}

bool TransformList::AddWave(int width, int height, double amplitude, double wavelength, int edgeMode) {
    EdgeMode edge{};
    if (!std::isfinite(amplitude) || !std::isfinite(wavelength) || !EdgeOf(edgeMode, edge)) return false;
    const double a = std::clamp(amplitude, 0.0, 20.0);
    const double k = 2 * std::numbers::pi / std::max(2.0, wavelength);
    return Add(width, height, Pointwise([=](PointF p) {
                   return PointF{p.x + a * std::sin(k * p.y), p.y + a * std::sin(k * p.x)};
               }),
               edge);
}

bool TransformList::AddZigZag(int width, int height, double amplitude, int wavelength, int edgeMode) {
    EdgeMode edge{};
    if (!std::isfinite(amplitude) || !EdgeOf(edgeMode, edge)) return false;
    const double a = std::clamp(amplitude, 0.0, 20.0);
    const double lambda = std::max(2, wavelength);
    return Add(width, height, Pointwise([=](PointF p) { return PointF{p.x + a * Triangle(p.y / lambda), p.y}; }), edge);
}

}  // namespace orv::kit
