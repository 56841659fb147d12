// Coverage of one shape at a time, for the drawing generators. A shape is stamped into a
// picture-sized plane of coverage bytes (255 = the whole pixel) as the union of its parts (each
// pixel keeps the largest coverage any part gives it), then painted into the picture in one
// go and cleared, so that the parts of a stroke never darken where they overlap.
//
// Anti-aliased coverage is the share of the pixel inside the shape, estimated from the
// distance of the pixel centre to the shape's edge (exact for rectangles); without
// anti-aliasing a pixel is covered when its centre lies inside.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/remap.h"
#include "script/effects/pixels.h"

namespace orv::script {

class Coverage {
  public:
    Coverage(int width, int height);

    // The capsule of points within `radius` of the segment a-b (round ends).
    void Segment(kit::PointF a, kit::PointF b, double radius, bool antialias);
    // The disc of `radius` about c, or the ring between `inner` and `radius`.
    void Disc(kit::PointF c, double radius, bool antialias);
    void Ring(kit::PointF c, double radius, double inner, bool antialias);
    // The axis-aligned rectangle [left, right) x [top, bottom), or its frame of `width`.
    void Rect(double left, double top, double right, double bottom, bool antialias);
    void Frame(double left, double top, double right, double bottom, double width, bool antialias);
    // One whole pixel.
    void Pixel(int x, int y);

    // Moves every covered pixel toward the colour by coverage x opacity (0..1) and clears
    // the plane. Returns how many pixels were covered.
    std::size_t Paint(const kit::ImageView& picture, Bgr colour, double opacity, PaintMode mode);

  private:
    void Put(int x, int y, double coverage);
    // Rows and columns of pixels whose centres may lie within the box, clipped.
    bool Clip(double left, double top, double right, double bottom, int& x0, int& y0, int& x1, int& y1) const;

    int width_, height_;
    std::vector<std::uint8_t> plane_;
    std::vector<int> low_, high_;  // the touched columns of each row; low > high: none
    int top_, bottom_;             // the touched rows
};

// Draws v[4] shapes one after the other, shape i from stream i of the seed (value 3) and the
// effect's number: `stamp(cover, stream)` places and stamps it (drawing what it needs from the
// stream), then its colour is the host's (values colourAt..colourAt + 2) or, when value
// randomAt is not 0, drawn from the stream; it is painted at `opacity` in the mode of value
// modeAt.
template <class Stamp>
void DrawShapes(const kit::ImageView& picture, const EffectValues& v, int effect, int colourAt, int randomAt,
                int modeAt, double opacity, Stamp stamp) {
    const std::uint64_t key = SeedKey(v[3], effect);
    Coverage cover(picture.width, picture.height);
    const Bgr colour = ColourOf(v, colourAt);
    const PaintMode mode = ModeOf(v[static_cast<std::size_t>(modeAt)]);
    for (int i = 0; i < v[4]; ++i) {
        kit::CounterStream s(key, static_cast<std::uint64_t>(i));
        stamp(cover, s);
        const Bgr ink = v[static_cast<std::size_t>(randomAt)] != 0 ? RandomColour(s) : colour;
        cover.Paint(picture, ink, opacity, mode);
    }
}

// A point uniform over the picture.
inline kit::PointF Anywhere(const kit::ImageView& picture, kit::CounterStream& s) {
    const double x = s.Uniform() * picture.width;
    return {x, s.Uniform() * picture.height};
}

}  // namespace orv::script
