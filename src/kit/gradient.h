// Linear and radial gradients of 2 to 4 stops that fill a whole RGB24 or RGBA32 picture.
//
// A stop is a colour word (kit/colour_word.h) at a position on a 0..100 scale; positions must
// not decrease from one stop to the next. Each pixel (x, y) is sampled at the point (x, y)
// and gets a position p: for a linear gradient from A to B, 100 x the length of the pixel's
// projection onto AB over the length of AB (so A is at 0 and B at 100); for a radial one,
// 100 x its distance from the centre over the radius. Before the first stop a pixel takes the
// first colour, after the last the last; between two stops each byte (alpha included on a
// 4-byte picture) is interpolated linearly and rounded to nearest. When A = B or the radius is
// 0, every pixel lies past the end and takes the last colour.
//
// The calls return false, changing nothing, for an empty picture, one that is not 3 or 4
// bytes a pixel, a stop count outside 2..4, decreasing or non-numeric positions, or
// coordinates that are not numbers.
#pragma once

#include <cstdint>

#include "kit/image_view.h"

namespace orv::kit {

inline constexpr int kMaxGradientStops = 4;

struct GradientStop {
    std::uint32_t colour = 0;
    double position = 0;
};

bool GradientLinear(const ImageView& picture, double x1, double y1, double x2, double y2, const GradientStop* stops,
                    int count);
bool GradientRadial(const ImageView& picture, double cx, double cy, double radius, const GradientStop* stops,
                    int count);

// The colour word at position p of the stops (exposed for tests).
std::uint32_t GradientColourAt(const GradientStop* stops, int count, double p);

}  // namespace orv::kit
