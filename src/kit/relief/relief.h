// Relief, edges and texture: emboss shading, edge detection, bevel, crackle, soft glow,
// scribble, fingerprint ridges, oil paint, stipple, drop shadow, overlay and deinterlace.
// Each returns false, writing nothing, for pictures that are not usable or disagree in size,
// or values that are not finite numbers; values out of range are held to the range given.
#pragma once

#include <cstdint>

#include "kit/buffer.h"
#include "kit/image_view.h"

namespace orv::kit {

// Bump-map shading of `colour` (RGB24) by the heights of a grey plane into `destination`
// (RGB24): Sobel gradients of h = grey / 255 (y up), normal (-gx d / 6, -gy d / 6, 1), light
// (cos az cos el, sin az cos el, sin el) in radians; out = colour x max(0, N.L) / |N|. Depth
// below 1 is 1, above 100 is 100.
bool Emboss(const ImageView& heights, double azimuth, double elevation, int depth, const ImageView& colour,
            const ImageView& destination);

// Canny edges of a grey plane into a grey plane: 255 on edges, 0 elsewhere. sigma held to
// 0..20; high = highFraction x the largest gradient magnitude, low = lowRatio x high.
bool CannyEdges(const ImageView& grey, const ImageView& edges, double sigma, double lowRatio, double highFraction);

// Raised frame of width w (held to 0..10000) along the sides of an RGB24 or RGBA32 picture in
// place; `sides` 3 = all four; `sunken` exchanges light and dark; each side's strength k
// 0..255; exponent e (1..500, 100 linear).
bool Bevel(const ImageView& picture, int width, int sides, int sunken, double top, double left, double bottom,
           double right, double exponent);

// Craquelure: Worley cells of side c (held to 4..10000); crack pixels (F2 - F1 < 1 px) darken
// by a percent (0..100). seed 0 draws the key from the kit generator.
bool Crackle(const ImageView& source, const ImageView& destination, int cell, int amount, std::uint64_t seed);

// Soft glow: G = Gaussian of sigma pixels (0..150), Gb = min(255, G (1 + b)); out = v + g
// (screen(v, Gb) - v) + c (v - G); g, b, c held to 0..1. R, G, B; alpha copied.
bool Gauzy(const ImageView& source, const ImageView& destination, double glow, double brightness, double clarity,
           int sigma);

// Hatching strokes along the isophotes, `density` per 10 000 pixels (0..10000), of length
// 0..100 pixels, in the source colour at their start, over a copy of the source.
bool Scribble(const ImageView& source, const ImageView& destination, int density, std::uint64_t seed, int length);

// Contour ridges of a grey plane: 127.5 + 127.5 cos(2 pi n G / 255), G its Gaussian of sigma
// (0..10), n ridges (0..1000); `binary` != 0 thresholds at 128.
bool Fingerprint(const ImageView& grey, const ImageView& output, double ridges, int sigma, int binary);

// Oilify: the most frequent of q (2..255) luma bins in the window of radius r (1..50) wins
// (ties: the lower), out = the rounded mean colour of its pixels. Flag 1: each channel by its
// own histogram; flag 2: circular window.
bool OilPaint(const ImageView& source, const ImageView& destination, int radius, int levels, int flags);

// Dots on white: cells of side s (2..10000) each holding, with probability (d / 100)(1 - Y /
// 255), a dot of radius s / 2 in the cell's mean colour at a jittered place.
bool Stipple(const ImageView& source, const ImageView& destination, int density, int cell, std::uint64_t seed);

// A drop shadow: a new RGBA32 picture holding the colour (0x00BBGGRR) with alpha = the
// Gaussian (sigma = softness / 10 px, softness 0..1500) of the source alpha grown by `spread`
// px (0..20) and shifted by (dx, dy), and the source composited over it. keepSize 1: the
// source's size and place (anything else too: the picture is never enlarged). False for an
// unusable source.
struct OwnedPicture {
    Buffer<std::uint8_t> pixels;
    int width = 0, height = 0;
};
bool DropShadow(const ImageView& source, OwnedPicture& result, int dx, int dy, std::uint32_t colour, int spread,
                int softness, int keepSize);

// Porter-Duff "over" of a tile (straight alpha, opacity x alpha, opacity held to 0..1) onto
// an RGBA32 target at (x, y), clipped to the target. Mode 0 ("over") is the only one.
bool Overlay(const ImageView& target, const ImageView& tile, int x, int y, double opacity, int mode);

// Rebuilds one field of an interlaced picture from the lines of the other, all channels.
// Mode bit 0: average the kept lines above and below; bit 2: the even lines are rebuilt
// instead of the odd ones.
bool Deinterlace(const ImageView& picture, int mode);

}  // namespace orv::kit
