// Blurring a grey picture (one byte a pixel): three passes of a box filter of the given
// radius in each direction, close to a Gaussian of sigma ~ radius, with the edges extended.
// The result is then mixed with the source by amount percent (100: the blur alone).
#pragma once

#include "kit/image_view.h"

namespace orv::kit {

// source and destination: same width and height, one byte a pixel; they may not overlap.
// False for an empty picture, other pixel sizes, differing sizes or a radius below 1.
// Throws std::bad_alloc when its row buffer cannot be made.
bool BlurGrey8(const ImageView& source, const ImageView& destination, int amountPercent, int radius);

}  // namespace orv::kit
