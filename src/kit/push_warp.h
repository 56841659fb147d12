// The push warp: drags the content at one point to another, pulling the surroundings along
// with a smooth falloff, like a finger pushed through wet paint.
#pragma once

#include "kit/image_view.h"
#include "kit/transform.h"

namespace orv::kit {

// The smooth falloff (1 - t^2)^2 for t = distance / radius below 1, else 0: one at the centre,
// zero with a zero slope at the rim.
constexpr double PushFalloff(double t) {
    if (!(t < 1)) return 0;
    const double u = 1 - t * t;
    return u * u;
}

// The smallest radius, in drag lengths, at which the warp cannot fold the picture over itself
// (the falloff's steepest slope is 8 / (3 sqrt 3) < 1.54).
inline constexpr double kPushRadiusPerDrag = 2.0;

// Writes the source into the destination (same size and pixel size, 1, 3 or 4 bytes) with the
// content at pixel `from` moved to pixel `to`. Every destination point p samples the source at
// p - (to - from) * PushFalloff(|p - to| / radius), bilinearly, edges clamped. `radius` is in
// pixels; below twice the drag length (0 included) it is raised to twice the drag length,
// and to at least 4 pixels. False, destination untouched, on differing sizes or pixel sizes,
// or coordinates whose drag is not a finite number.
bool PushWarp(const ImageView& source, const ImageView& destination, PointF from, PointF to, double radius);

}  // namespace orv::kit
