// What every kit filter checks and shares: picture shapes, the channel mask, and the one
// rounding of a result into a byte.
//
// Channel mask: bit c set means byte c of a pixel is processed (bit 0 R, 1 G, 2 B, 3 A; bit 3
// is ignored for 3-byte pictures). A channel left out keeps its source value, copied into the
// destination when the two differ.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "kit/image_view.h"

namespace orv::kit {

// A picture the filters take: pixels present, positive size, 3 or 4 bytes a pixel (or 1 when
// `greyAllowed`), rows at least as long as the pixels.
inline bool Usable(const ImageView& v, bool greyAllowed = false) {
    if (v.empty()) return false;
    const bool sizeOk = v.bytesPerPixel == 3 || v.bytesPerPixel == 4 || (greyAllowed && v.bytesPerPixel == 1);
    return sizeOk && v.rowBytes >= static_cast<std::ptrdiff_t>(v.width) * v.bytesPerPixel;
}

inline bool SameShape(const ImageView& a, const ImageView& b) {
    return a.width == b.width && a.height == b.height && a.bytesPerPixel == b.bytesPerPixel;
}

// A source and a separate destination of one shape.
inline bool UsablePair(const ImageView& source, const ImageView& destination, bool greyAllowed = false) {
    return Usable(source, greyAllowed) && Usable(destination, greyAllowed) && SameShape(source, destination) &&
        source.data != destination.data;
}

inline constexpr bool ChannelOn(int mask, int channel) { return ((mask >> channel) & 1) != 0; }

// The mask bits that matter for a picture of `bytesPerPixel` bytes.
inline constexpr int EffectiveMask(int mask, int bytesPerPixel) { return mask & ((1 << bytesPerPixel) - 1); }

// floor(x + 0.5) held to 0..255; NaN gives 0. Above 0 the conversion's truncation is the
// floor, so no call to floor is needed and the row loops vectorise.
inline std::uint8_t RoundToByte(float x) {
    x += 0.5f;
    x = x > 0.0f ? x : 0.0f;
    x = x < 255.0f ? x : 255.0f;
    return static_cast<std::uint8_t>(static_cast<int>(x));
}
inline std::uint8_t RoundToByte(double x) {
    x += 0.5;
    x = x > 0.0 ? x : 0.0;
    x = x < 255.0 ? x : 255.0;
    return static_cast<std::uint8_t>(static_cast<int>(x));
}
inline std::uint8_t ClampToByte(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Copies the channels the mask leaves out from source to destination (a different picture of
// the same shape).
inline void CopyUnmaskedChannels(const ImageView& source, const ImageView& destination, int mask) {
    const int bpp = source.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    if (mask == (1 << bpp) - 1) return;
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* s = source.row(y);
        std::uint8_t* d = destination.row(y);
        if (mask == 0) {
            std::memcpy(d, s, static_cast<std::size_t>(source.width) * bpp);
            continue;
        }
        for (int x = 0; x < source.width; ++x)
            for (int c = 0; c < bpp; ++c)
                if (!ChannelOn(mask, c)) d[x * bpp + c] = s[x * bpp + c];
    }
}

inline bool Finite(double v) { return std::isfinite(v); }

}  // namespace orv::kit
