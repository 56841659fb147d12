// The push warp, as one mapping on the transform list.
#include "kit/push_warp.h"

#include <algorithm>
#include <cmath>

namespace orv::kit {

bool PushWarp(const ImageView& source, const ImageView& destination, PointF from, PointF to, double radius) {
    if (source.empty() || destination.empty()) return false;
    if (source.width != destination.width || source.height != destination.height) return false;
    const double dx = to.x - from.x, dy = to.y - from.y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    const double drag = std::hypot(dx, dy);
    if (!(radius >= kPushRadiusPerDrag * drag)) radius = kPushRadiusPerDrag * drag;
    radius = std::max(radius, 4.0);
    // Pixel centres: the point (x, y) names pixel (x, y), whose centre is half a pixel in.
    const double cx = to.x + 0.5, cy = to.y + 0.5;
    TransformList list;
    list.SetEdgeMode(EdgeMode::Clamp);
    if (!list.AddMapping(source.width, source.height, [=](PointF p) {
            const double k = PushFalloff(std::hypot(p.x - cx, p.y - cy) / radius);
            return PointF{p.x - dx * k, p.y - dy * k};
        }))
        return false;
    return list.Process(source, destination, static_cast<int>(Sampling::Bilinear), 0);
}

}  // namespace orv::kit
