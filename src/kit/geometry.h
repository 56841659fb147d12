// Exact geometry: crop, quarter turns and the two mirrors. Every one is a permutation of whole
// pixels, for any pixel size from 1 to 8 bytes; nothing is resampled.
#pragma once

#include "kit/image_view.h"

namespace orv::kit {

// A rectangle of pixel edges: columns left..right-1, rows top..bottom-1.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const noexcept { return right - left; }
    int height() const noexcept { return bottom - top; }
};

// True when the rectangle holds at least one pixel and lies wholly inside a width x height
// picture.
bool RectInside(const PixelRect& r, int width, int height);

// Copies `rect` of the source into the whole destination, which must be exactly rect's size.
// False, with the destination untouched, when the rectangle is empty, reversed or reaches
// outside the source, or the sizes or pixel sizes disagree.
bool Crop(const ImageView& source, const ImageView& destination, const PixelRect& rect);

enum class QuarterTurn { Clockwise, CounterClockwise };

// Writes the source turned a quarter into the destination, which is height x width of the
// source. False, destination untouched, on differing sizes or pixel sizes, or an empty
// picture. Source and destination must not overlap.
bool Turn(const ImageView& source, const ImageView& destination, QuarterTurn turn);

// Mirror a picture in place: left and right exchanged, or top and bottom. False only for an
// empty picture or a pixel size outside 1..8.
bool FlipHorizontal(const ImageView& picture);
bool FlipVertical(const ImageView& picture);

}  // namespace orv::kit
