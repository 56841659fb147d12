// The polygon warp: the picture drawn into a quadrilateral through the perspective mapping
// (homography) that takes four source corners to four target corners.
#pragma once

#include <array>

#include "kit/image_view.h"

namespace orv::kit {

struct PointI {
    int x = 0, y = 0;
};

// Corners name pixels; the mapping takes the centre of source corner pixel k to the centre of
// target corner pixel k, and the picture drawn is the image of the whole source area
// [0, W] x [0, H] under it (so corners mapped onto themselves give the source back, every
// pixel whole). A destination pixel whose centre lies in that image takes the source sampled
// at the mapped-back centre (`sampling` 0 nearest, 1 bilinear, 2 bicubic; edges clamped);
// with `antialias` not 0 its alpha (4-byte pictures) is multiplied by the share of 32 points
// spread over the pixel (8 x 4) that lie in the image, so edges fade in steps of 1/32. Other
// pixels are left as they are. Four corners with no perspective mapping between them (three
// in one line, two the same) draw nothing. False, destination untouched, when a picture is
// empty, the pixel sizes disagree or are not 1, 3 or 4, or `sampling` is outside 0..2.
bool PolygonWarp(const ImageView& source, const ImageView& destination, const std::array<PointI, 4>& sourceCorners,
                 const std::array<PointI, 4>& targetCorners, int antialias, int sampling);

}  // namespace orv::kit
