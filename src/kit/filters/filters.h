// Blurs and rank/mean filters on RGB24 or RGBA32 pictures.
//
// Every operation reads `source` and writes a separate `destination` of the same shape,
// processes the channels in `mask` (picture_checks.h) and copies the others, reads outside
// the picture as the nearest edge pixel, and rounds half up once at the end. Each returns
// false, writing nothing, when the pictures are not a usable pair or a value is not a finite
// number; values out of range are held to the range given. Throws std::bad_alloc when its
// work memory cannot be had.
#pragma once

#include "kit/image_view.h"

namespace orv::kit {

// Mean of the (2r + 1)^2 window, exact integer sums; r held to 0..100 (0 copies).
bool BoxBlur(const ImageView& source, const ImageView& destination, int radius, int mask);

// Three box blurs of radius r (0..20) kept in 1/256 levels, close to a Gaussian of sigma
// sqrt(r (r + 1)); then out = src + amount (blur - src), amount held to 0..1.
bool RepeatedBoxBlur(const ImageView& source, const ImageView& destination, int radius, double amount, int mask);

// Gaussian of standard deviation sigma pixels (held to 0..150; below 0.1 copies), also of
// grey planes (1 byte a pixel): the exact
// kernel cut at ceil(3 sigma) and renormalised below 3, a third-order recursive filter with
// exact edge conditions from 3 on.
bool GaussianBlur(const ImageView& source, const ImageView& destination, double sigma, int mask);

// The three directional blurs of one call, each mixed with the source by `mix` percent
// (0..100): kind 0 linear (angle degrees counter-clockwise on screen, length 0..20 px), kind
// 1 spin about the centre (length = the arc in degrees, 0..20), kind 2 zoom toward the centre
// (length = percent of the distance, 0..20). All four channels; other kinds refuse.
bool MotionBlur(const ImageView& source, const ImageView& destination, double angle, double length, int mix, int kind);

// The rank and mean filters of radius r (held to 0..20) over the square window.
bool ArithmeticMeanFilter(const ImageView& source, const ImageView& destination, int radius, int mask);
bool GeometricMeanFilter(const ImageView& source, const ImageView& destination, int radius, int mask);
bool HarmonicMeanFilter(const ImageView& source, const ImageView& destination, int radius, int mask);
bool MaximumFilter(const ImageView& source, const ImageView& destination, int radius, int mask);
bool MinimumFilter(const ImageView& source, const ImageView& destination, int radius, int mask);
bool MidpointFilter(const ImageView& source, const ImageView& destination, int radius, int mask);
bool MedianFilter(const ImageView& source, const ImageView& destination, int radius, int mask);

}  // namespace orv::kit
