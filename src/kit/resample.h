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

// Resamples a picture of four 16-bit channels (8-byte pixels) as its 8-bit form, the high byte
// of every channel, and writes every result byte back as the high byte of a 16-bit channel
// whose low byte is 0. The result is exactly that of reading the high bytes out into an RGBA32
// picture, Resample and widening each byte by a shift left by 8, without either whole-picture
// buffer: a band of source rows at a time is read at 8 bits and its output rows are widened
// while still in the cache. False (destination untouched) as for Resample, and for pixels that
// are not 8 bytes. Throws std::bad_alloc when the work rows cannot be had.
bool ResampleHighBytes(const ImageView& source, const ImageView& destination, ResampleFilter filter);

}  // namespace orv::kit
