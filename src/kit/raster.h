// Solid-colour scan conversion on an RGB24 or RGBA32 picture: filled polygons (even-odd or
// non-zero winding), strokes of polylines at a given width, and filled ellipses. Coordinates
// are in pixels as doubles, with pixel (x, y) covering [x, x + 1) x [y, y + 1); a pixel is
// painted when its centre lies inside the shape. No anti-aliasing, no blending: the colour
// replaces what is there. Everything is clipped to the picture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kit/image_view.h"

namespace orv::kit {

struct PointD {
    double x = 0, y = 0;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

enum class FillRule { EvenOdd, NonZero };

class Rasterizer {
  public:
    // `target` has 3 or 4 bytes a pixel; with 4 the alpha byte is set to 255 where painted.
    explicit Rasterizer(const ImageView& target) : target_(target) {}

    // Fills the union of the closed polygons by the rule. Returns the work done (pixels and
    // edge visits).
    std::uint64_t FillPolygons(std::span<const std::vector<PointD>> polygons, FillRule rule, Rgb colour);
    std::uint64_t FillPolygon(std::span<const PointD> polygon, FillRule rule, Rgb colour);

    // Strokes the open polyline (closed when `closed`) with round joins and caps; widths below
    // 1.5 draw one-pixel lines.
    std::uint64_t StrokePolyline(std::span<const PointD> points, bool closed, double width, Rgb colour);

    // Caps the work all later calls may do together; once it is spent they draw nothing more
    // and exhausted() turns true. Unlimited by default.
    void SetWorkBudget(std::uint64_t work) { budget_ = work; }
    bool exhausted() const { return spent_ > budget_; }
    // Spends work done outside (copying a bitmap); false when the budget is gone.
    bool SpendOnBitmap(std::uint64_t work) { return Spend(work); }

    // The ellipse inscribed in the box, as a polygon fine enough for its size.
    static std::vector<PointD> EllipsePolygon(double left, double top, double right, double bottom);

  private:
    std::uint64_t Line(PointD a, PointD b, Rgb colour);
    void Put(long x, long y, Rgb colour);

    bool Spend(std::uint64_t work) {
        spent_ += work;
        return spent_ <= budget_;
    }

    ImageView target_;
    std::uint64_t budget_ = UINT64_MAX;
    std::uint64_t spent_ = 0;
};

}  // namespace orv::kit
