// Resampling: one separable resampler with a kernel table, for pictures of 1, 3, 4 and 8
// bytes a pixel (8: four 16-bit channels in the machine's byte order). Enlarging and reducing
// at any ratio; a constant picture stays constant.
//
// Every filter but nearest neighbour works in two passes (across, then down) over integer
// weights that sum exactly to one, so a flat area comes out exactly as it went in. Kernels
// widen with the reduction ratio, so reducing never aliases. Taps that would fall outside the
// picture are dropped and the rest renormalised: edges keep their colour, with no dark fringe.
// Channels are resampled independently (alpha is a channel like the others).
#pragma once

#include "kit/image_view.h"

namespace orv::kit {

enum class ResampleFilter {
    AreaAverage,  // decimation: each output pixel is the mean of the source area it covers
    Nearest,      // each output pixel is the source pixel under its centre
    Bilinear,
    Bicubic,
    // The named windowed filters, in the order of their numbers 0..13.
    Box,
    Triangle,
    Hamming,
    Gaussian,
    Bell,
    BSpline,
    Cubic1,
    Cubic2,
    Lanczos3,
    Mitchell,
    Sinc,
    Hermite,
    Hanning,
    Catrom,
};

inline constexpr int kResampleFilterCount = static_cast<int>(ResampleFilter::Catrom) + 1;

// Resamples the whole source into the whole destination. False (destination untouched) for an
// empty picture, a pixel size the resampler does not take, differing pixel sizes, a row step
// shorter than a row, or 16-bit pixels at an odd address or row step. Source and destination
// must not overlap. Throws std::bad_alloc when the work rows cannot be had.
bool Resample(const ImageView& source, const ImageView& destination, ResampleFilter filter);

}  // namespace orv::kit
