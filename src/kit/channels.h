// Channel work on 8-bit pictures: split into one-byte planes and combine them again, RGB24 to
// RGBA32 and back, and the exchange of red and blue (for hosts and files in B, G, R order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kit/image_view.h"

namespace orv::kit {

// Writes channel c of a 3- or 4-byte picture into planes[c] (one byte a pixel, same size),
// for as many planes as given, at most one per channel; an entry without data leaves its
// channel out. False, nothing written, when a plane's size or pixel size disagrees, or more
// planes are given than the picture has.
bool SplitChannels(const ImageView& picture, std::span<const ImageView> planes);

// The reverse: channel c of the picture from planes[c]; channels without a plane keep their
// value. Same refusals.
bool CombineChannels(std::span<const ImageView> planes, const ImageView& picture);

// RGB24 into RGBA32 with every alpha `alpha`; RGBA32 into RGB24, alpha dropped. False on
// differing sizes or wrong pixel sizes.
bool RGBToRGBA(const ImageView& rgb, const ImageView& rgba, std::uint8_t alpha);
bool RGBAToRGB(const ImageView& rgba, const ImageView& rgb);

// An RGBA32 picture into an RGB24 picture and an alpha plane, and back; all three of one
// size. False, nothing written, when sizes or pixel sizes disagree.
bool SplitRGBA(const ImageView& rgba, const ImageView& rgb, const ImageView& alpha);
bool CombineRGBA(const ImageView& rgb, const ImageView& alpha, const ImageView& rgba);

// The alpha of `pixels` packed RGBA32 pixels as an RGB24 grey picture, and back: the mean of
// the three channels (cut toward zero) as the alpha; the other bytes are left alone.
void AlphaToGrey(const std::uint8_t* rgba, std::uint8_t* grey, std::size_t pixels);
void GreyToAlpha(const std::uint8_t* grey, std::uint8_t* rgba, std::size_t pixels);

// Exchanges the first and third byte of every pixel of a 3- or 4-byte picture, in place.
bool SwapRedBlue(const ImageView& picture);

}  // namespace orv::kit
