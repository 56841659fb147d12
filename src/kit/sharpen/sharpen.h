// Sharpening of RGB24 or RGBA32 pictures into a separate destination of the same shape, on
// the channels in the mask (others copied), edges extended, rounded half up and clamped once.
// False, writing nothing, for unusable pictures or values that are not finite numbers.
#pragma once

#include "kit/image_view.h"

namespace orv::kit {

// 5-point Laplacian: v + s (4v - N - S - E - W), s = amount / 100, amount held to 0..1000.
bool Sharpen(const ImageView& source, const ImageView& destination, int amount, int mask);

// v + 9 s (v - B_r(v)), B_r the exact box mean of radius r (held to 1..100), s held to 0..10.
bool SharpenMore(const ImageView& source, const ImageView& destination, int radius, double strength, int mask);

// B = Gaussian of sigma (as GaussianBlur, below 0.1: a copy), d = v - B; v + amount / 100 d
// where |d| >= threshold, else v. amount held to 0..1000 percent.
bool UnsharpMask(const ImageView& source, const ImageView& destination, int amount, double sigma, double threshold,
                 int mask);

}  // namespace orv::kit
