// Spin and spin wave: the whirl of kit/distort/whirl.h inside a circle about a centre given by
// offsets.
#include <algorithm>
#include <cmath>

#include "kit/distort/whirl.h"
#include "kit/transform.h"

namespace orv::kit {

namespace {

bool Finite(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

// A radius below 1, negative ones included, gives inverse 0, which Whirl treats as turning
// nothing, so there is no division by zero. Radius 50 gives 0.02: a point 25 pixels from the
// centre has d = 0.5 and turns by a quarter of the angle, 45 degrees for 180.
Whirl CircleWhirl(int width, int height, double radius, double angleDegrees, int cx, int cy) {
    const double inverse = radius >= 1 ? 1 / radius : 0;
    return {CentreOf(width, height, cx, cy), inverse, inverse, Radians(std::clamp(angleDegrees, -180.0, 180.0)), 0};
}

}  // namespace

bool TransformList::AddSpin(int width, int height, double radius, double angleDegrees, int cx, int cy) {
    if (!Finite(radius, angleDegrees, 0)) return false;
    return Add(width, height, RowMapping(CircleWhirl(width, height, radius, angleDegrees, cx, cy)), EdgeMode::Clamp);
}

bool TransformList::AddSpinWave(int width, int height, double radius, double angleDegrees, double waves, int cx,
                                int cy) {
    if (!Finite(radius, angleDegrees, waves)) return false;
    Whirl w = CircleWhirl(width, height, radius, angleDegrees, cx, cy);
    // The setting counts tenths of a wave from centre to rim: 25 becomes 2.5 cosine periods, and 0
    // leaves the plain spin.
    w.waves = std::clamp(waves, 0.0, 100.0) / 10;
    return Add(width, height, RowMapping(w), EdgeMode::Clamp);
}

}  // namespace orv::kit
