// Filled, anti-aliased rectangles and ellipses on RGB24 and RGBA32 pictures.
//
// Coordinates are continuous: pixel (x, y) covers the square [x, x + 1) x [y, y + 1). Each
// pixel is blended toward the colour word by its covered area times the opacity (0..1);
// on a 4-byte picture the colour word's alpha byte is blended into the pixel's alpha the same
// way, so a fully covered pixel at opacity 1 takes all four bytes of the word. Shapes are
// clipped to the picture. The calls return false, drawing nothing, for an empty picture, one
// that is not 3 or 4 bytes a pixel, or a coordinate, radius or opacity that is not a number;
// an opacity outside 0..1 counts as the nearer end.
#pragma once

#include <cstdint>

#include "kit/image_view.h"

namespace orv::kit {

struct RectD {
    double left = 0, top = 0, right = 0, bottom = 0;
};

bool FillRect(const ImageView& picture, RectD rect, std::uint32_t colour, double opacity);

// The ellipse centred on (cx, cy) with semi-axes rx and ry (negative radii count as 0).
bool FillEllipse(const ImageView& picture, double cx, double cy, double rx, double ry, std::uint32_t colour,
                 double opacity);

}  // namespace orv::kit
