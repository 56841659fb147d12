// Tone and colour operations on RGB24 or RGBA32 pictures, in place unless they take a
// destination. Point operations are per-channel lookup tables. Alpha is kept unless a channel
// mask includes it. Each returns false, changing nothing, for a picture that is not usable
// (picture_checks.h) or a value that is not a finite number; values out of range are held to
// the range given.
#pragma once

#include <cstdint>

#include "kit/image_view.h"

namespace orv::kit {

// On v = value / 255 of R, G, B: brightness b (-1..1) first (b < 0: v (1 + b); else
// v + (1 - v) b), then contrast c (-1..1) about 1/2 with slope tan((c + 1) pi / 4).
bool AdjustBrightnessContrast(const ImageView& picture, double brightness, double contrast);

// v' = 255 (v / 255)^(1 / gamma) for R, G, B; gamma held to 0.01..100.
bool AdjustGamma(const ImageView& picture, double gamma);

// Per channel in the mask: histogram equalisation onto lo..hi (each held to 0..255). A
// channel holding one value keeps it.
bool HistogramEqualize(const ImageView& picture, int lo, int hi, int mask);

// Per channel in the mask: lo = smallest v with count(<= v) > N p1 / 100, hi = largest v with
// count(>= v) > N p2 / 100 (p held to 0..100); v' = (v - lo) 255 / (hi - lo), clamped. hi <= lo
// leaves the channel.
bool HistogramStretch(const ImageView& picture, double lowPercent, double highPercent, int mask);

// The equalisation / stretch above on luma Y; the change of Y is added to R, G and B.
bool BrightnessHistogramEqualize(const ImageView& picture, int lo, int hi);
bool BrightnessHistogramStretch(const ImageView& picture, double lowPercent, double highPercent);

// The stretch on HSL lightness (max + min) / 2; hue and HSL saturation kept.
bool BrightnessHistogramStretchHSL(const ImageView& picture, double lowPercent, double highPercent);

// Gradient map of luma through black, the colour (0x00BBGGRR) and white.
bool Duotone(const ImageView& picture, std::uint32_t colour);

// Per channel in the mask: 255 where lo <= v <= hi, else 0.
bool Threshold(const ImageView& picture, int lo, int hi, int mask);

// Hue turned by `degrees` with max(R, G, B) and min(R, G, B) kept; positive turns red toward
// yellow.
bool AdjustTint(const ImageView& picture, int degrees);

// 255 - v for R, G, B.
bool Invert(const ImageView& picture);

// n levels a channel of R, G, B; n below 2 means 4, above 255 is 255.
bool Posterize(const ImageView& picture, int levels);

// 255 - v where v >= t, for R, G, B; t = 0 means 128, other values are held to 1..255.
bool Solarize(const ImageView& picture, int threshold);

// Washes: M = per-channel 5 x 5 median; out = src + s (M - src), s held to 0..1. Flag bit 0:
// wet edges (s E / 4 subtracted, E the Sobel magnitude of M's luma); bit 1: pale paper
// (out += (255 - out) / 4). R, G, B; alpha copied.
bool WatercolorTint(const ImageView& source, const ImageView& destination, double strength, int flags);

}  // namespace orv::kit
