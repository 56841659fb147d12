// Resampling: one separable resampler with a kernel table, for pictures of 1, 3, 4 and 8
// bytes a pixel (8: four 16-bit channels). Enlarging and reducing at any ratio; a constant
// picture stays constant.
#pragma once

#include "kit/image_view.h"

namespace orv::kit {

enum class ResampleFilter {
    AreaAverage,  // decimation: each output pixel is the mean of the source area it covers
    Nearest,
    Bilinear,
    Bicubic,
    // The named windowed filters follow (see resample.cpp for the table).
};

// Resamples the whole source into the whole destination. False for an empty picture, a pixel
// size the resampler does not take, or differing pixel sizes.
bool Resample(const ImageView& source, const ImageView& destination, ResampleFilter filter);

}  // namespace orv::kit
