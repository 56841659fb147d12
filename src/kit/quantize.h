// Colour quantisation: an RGB picture reduced to an 8-bit indexed picture and its palette.
#pragma once

#include "kit/image_view.h"
#include "kit/image_write.h"

namespace orv::kit {

// Reduces `rgb` (3 or 4 bytes a pixel; a fourth byte is not read) to at most `maxColours`
// (1..256) colours, writing one palette index a pixel into `indices` (1 byte a pixel, the same
// width and height). A picture with no more distinct colours than that keeps them exactly
// (the palette in ascending colour order). Any other gets a median-cut palette: the colour
// cube, at 5 bits a channel, is split box by box at the median of its longest side, the box
// first that holds the most pixels times its longest side; each entry is the mean of the
// pixels in its box. Pixels then take the nearest entry, with Floyd-Steinberg error
// diffusion when `dither` is set. Deterministic integer arithmetic throughout.
// False for unfit arguments; throws std::bad_alloc when its tables do not fit in memory.
bool QuantizeToPalette(const ImageView& rgb, const ImageView& indices, int maxColours, bool dither, Palette& palette);

}  // namespace orv::kit
