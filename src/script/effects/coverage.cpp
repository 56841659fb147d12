/*
 * Rasterises shapes into a byte plane and blends the result into a picture. Each shape method
 * clips its bounding box to the plane, works out a coverage per pixel and hands it to Put, which
 * also widens the record of touched rows and columns. Paint visits just that record, blends, and
 * resets both plane and record, so one object serves many shapes without clearing the whole plane
 * each time. Put does not check its coordinates, so callers must clip first. The picture given to
 * Paint must be at least as large as the plane.
 */
#include "script/effects/coverage.h"

#include <algorithm>
#include <cmath>

namespace orv::script {

namespace {

// Coverage from a signed distance to the edge (positive inside).
double EdgeCoverage(double inside, bool antialias) {
    // A centre exactly on the edge counts as inside.
    if (!antialias) return inside >= 0 ? 1 : 0;
    // The ramp is one pixel wide and centred on the edge: 0.25 inside gives 0.75, on the edge 0.5,
    // and 0.5 or more outside gives 0.
    return std::clamp(inside + 0.5, 0.0, 1.0);
}

// The length of [a, b) inside [i, i + 1).
double Overlap(double a, double b, int i) {
    // For [2.25, 5) and i = 2 this is 3 - 2.25 = 0.75. Intervals that do not meet give a negative
    // difference, raised to 0.
    return std::max(0.0, std::min(b, i + 1.0) - std::max(a, static_cast<double>(i)));
}

}  // namespace

// The touched bounds start inverted, low above high and top below bottom, so that the first Put
// sets them through min and max alone and Paint on an empty plane does nothing.
Coverage::Coverage(int width, int height)
    : width_(width),
      height_(height),
      plane_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      low_(static_cast<std::size_t>(height), width),
      high_(static_cast<std::size_t>(height), -1),
      top_(height),
      bottom_(-1) {}

bool Coverage::Clip(double left, double top, double right, double bottom, int& x0, int& y0, int& x1, int& y1) const {
    // Written as negated comparisons so that a NaN bound is rejected as well as an inverted box.
    if (!(left <= right) || !(top <= bottom)) return false;
    // One extra pixel on each side leaves room for the soft edge, which reaches beyond the shape.
    x0 = static_cast<int>(std::max(0.0, std::floor(left - 1)));
    y0 = static_cast<int>(std::max(0.0, std::floor(top - 1)));
    x1 = static_cast<int>(std::min(width_ - 1.0, std::ceil(right + 1)));
    y1 = static_cast<int>(std::min(height_ - 1.0, std::ceil(bottom + 1)));
    return x0 <= x1 && y0 <= y1;
}

void Coverage::Put(int x, int y, double coverage) {
    // Zero, negative and NaN coverage stop here, before they can widen the touched bounds.
    if (!(coverage > 0)) return;
    std::uint8_t& c =
        plane_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    // Half coverage is 127.5 and is stored as 128. A very small coverage can round to 0 yet still
    // widen the bounds, which is why Paint tests for zero bytes.
    c = std::max(c, static_cast<std::uint8_t>(std::lround(std::min(coverage, 1.0) * 255)));
    const auto row = static_cast<std::size_t>(y);
    low_[row] = std::min(low_[row], x);
    high_[row] = std::max(high_[row], x);
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
}

void Coverage::Segment(kit::PointF a, kit::PointF b, double radius, bool antialias) {
    const double reach = radius + 1;
    int x0, y0, x1, y1;
    if (!Clip(std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
              std::max(a.y, b.y) + reach, x0, y0, x1, y1))
        return;
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    for (int y = y0; y <= y1; ++y) {
        const double cy = y + 0.5;
        // The stretch of the segment within `reach` of the row, and so the columns to visit.
        double t0 = 0, t1 = 1;
        // Solves for the parameters at which the line enters and leaves the band around this row.
        // With a.y = 0, dy = 10, reach 2 and cy = 5.5 they are 0.35 and 0.75. A horizontal segment
        // would divide by zero, so it is tested by distance alone.
        if (dy != 0) {
            const double ta = (cy - reach - a.y) / dy, tb = (cy + reach - a.y) / dy;
            t0 = std::max(0.0, std::min(ta, tb));
            t1 = std::min(1.0, std::max(ta, tb));
            if (t0 > t1) continue;
        } else if (std::fabs(cy - a.y) > reach) {
            continue;
        }
        const double xa = a.x + t0 * dx, xb = a.x + t1 * dx;
        const int c0 = std::max(x0, static_cast<int>(std::floor(std::min(xa, xb) - reach)));
        const int c1 = std::min(x1, static_cast<int>(std::ceil(std::max(xa, xb) + reach)));
        for (int x = c0; x <= c1; ++x) {
            const double px = x + 0.5 - a.x, py = cy - a.y;
            // Projects the pixel centre onto the segment; clamping t produces the round ends. When
            // a equals b, t is 0 and the shape is a disc about a.
            const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0;
            const double ex = px - t * dx, ey = py - t * dy;
            Put(x, y, EdgeCoverage(radius - std::sqrt(ex * ex + ey * ey), antialias));
        }
    }
}

// The negative inner radius tells Ring to cut no hole.
void Coverage::Disc(kit::PointF c, double radius, bool antialias) { Ring(c, radius, -1, antialias); }

void Coverage::Ring(kit::PointF c, double radius, double inner, bool antialias) {
    int x0, y0, x1, y1;
    if (!Clip(c.x - radius, c.y - radius, c.x + radius, c.y + radius, x0, y0, x1, y1)) return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y);
            double cover = EdgeCoverage(radius - d, antialias);
            // With radius 10, inner 6 and d = 6.25, anti-aliased, this leaves 1 - 0.25 = 0.75.
            if (inner >= 0) cover -= EdgeCoverage(inner - d, antialias);
            Put(x, y, cover);
        }
}

void Coverage::Rect(double left, double top, double right, double bottom, bool antialias) {
    int x0, y0, x1, y1;
    if (!Clip(left, top, right, bottom, x0, y0, x1, y1)) return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (antialias) {
                Put(x, y, Overlap(left, right, x) * Overlap(top, bottom, y));
            } else {
                // The half-open test keeps rectangles that share an edge from both claiming a
                // pixel.
                const double cx = x + 0.5, cy = y + 0.5;
                Put(x, y, cx >= left && cx < right && cy >= top && cy < bottom ? 1 : 0);
            }
        }
}

void Coverage::Frame(double left, double top, double right, double bottom, double width, bool antialias) {
    // When opposite bars would meet or overlap, the frame has no hole and is filled whole.
    if (2 * width >= right - left || 2 * width >= bottom - top) {
        Rect(left, top, right, bottom, antialias);
        return;
    }
    Rect(left, top, right, top + width, antialias);
    Rect(left, bottom - width, right, bottom, antialias);
    // The side bars run only between the top and bottom bars.
    Rect(left, top + width, left + width, bottom - width, antialias);
    Rect(right - width, top + width, right, bottom - width, antialias);
}

void Coverage::Pixel(int x, int y) {
    // Pixel does not go through Clip, so it checks the bounds itself.
    if (x >= 0 && y >= 0 && x < width_ && y < height_) Put(x, y, 1);
}

std::size_t Coverage::Paint(const kit::ImageView& picture, Bgr colour, double opacity, PaintMode mode) {
    std::size_t covered = 0;
    for (int y = top_; y <= bottom_; ++y) {
        const auto row = static_cast<std::size_t>(y);
        std::uint8_t* cov = plane_.data() + row * static_cast<std::size_t>(width_);
        std::uint8_t* px = picture.row(y);
        for (int x = low_[row]; x <= high_[row]; ++x) {
            if (cov[x] == 0) continue;
            PaintPixel(px + x * 4, colour, cov[x] / 255.0 * opacity, mode);
            // Clearing while painting leaves the plane ready for the next shape.
            cov[x] = 0;
            ++covered;
        }
        // Back to the empty state, or the next shape would rescan these columns.
        low_[row] = width_;
        high_[row] = -1;
    }
    top_ = height_;
    bottom_ = -1;
    return covered;
}

}  // namespace orv::script
