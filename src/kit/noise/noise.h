// Noise, impulse removal, halftone, mosaic and the noise generators.
//
// Random operations take their key from the kit generator (random_keys.h): a fresh one per
// call, the rows drawing from streams keyed by (call key, row), so the pixels do not depend
// on the thread count. Each returns false, changing nothing, for a picture that is not usable
// (picture_checks.h) or a value that is not a finite number; values out of range are held to
// the range given.
#pragma once

#include <cstdint>

#include "kit/image_view.h"

namespace orv::kit {

// Added zero-mean noise of variance `amount` (squared levels, held to 0..65025 x 4) on the
// channels in the mask, the same value for R, G, B when `monochrome` is not 0. Gaussian and
// uniform noise add `mean` levels (held to -255..255); seed 0 draws the key from the kit
// generator, any other seed is the key.
bool AddGaussianNoise(const ImageView& picture, double amount, int mean, std::uint64_t seed, int monochrome, int mask);
bool AddUniformNoise(const ImageView& picture, double amount, int mean, std::uint64_t seed, int monochrome, int mask);
// Exponential of mean sigma minus sigma; Rayleigh minus its mean (both of variance amount).
bool AddNegativeExpNoise(const ImageView& picture, double amount, int monochrome, int mask);
bool AddRayleighNoise(const ImageView& picture, double amount, int monochrome, int mask);

// Per channel in the mask: a value strictly above the largest or below the smallest of its 8
// neighbours becomes the median of its 3 x 3 window.
bool Despeckle(const ImageView& picture, int mask);

// M = per-channel median of radius r (held to 2..100); where |v - M| > t: v + a (M - v).
bool DustAndScratches(const ImageView& source, const ImageView& destination, int radius, int threshold, double amount,
                      int mask);

// Clustered-dot ordered dither in cells of c x c (held to 1..50) from (0, 0): each channel on
// its own (luma != 0: on luma, grey result). R, G, B.
bool Halftone(const ImageView& picture, int cell, int luma);

// Blocks of c x c (held to 1..10000) from (0, 0) filled with their rounded mean, all channels.
bool Mosaic(const ImageView& picture, int cell);

// Each pixel's R, G, B moves toward the colour (0x00BBGGRR) by u a / 100, u uniform in [0, 1)
// per pixel, a held to 0..100; seed 0 draws the key from the kit generator.
bool ColoredNoise(const ImageView& picture, std::uint32_t colour, int amount, std::uint64_t seed);

// Fractal value noise into a grey plane (1 byte a pixel): `octaves` (held to 1..12) octaves,
// base lattice of `baseCells` cells across the width (below 1: 1), persistence held to 0..1.
bool HugoNoise(const ImageView& grey, int octaves, double baseCells, double persistence);

// Improved gradient noise, 6 octaves, lacunarity 2, base period L / 4, min-max stretched.
bool PerlinNoise(const ImageView& grey, double persistence);

}  // namespace orv::kit
