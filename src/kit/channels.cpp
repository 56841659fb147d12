// Channel split and combine, RGB24 <-> RGBA32, and the red/blue exchange.
#include "kit/channels.h"

#include <utility>

namespace orv::kit {

namespace {

// Compares sides only, so callers test pixel sizes themselves. An empty view matches nothing, not
// even another empty one.
bool SameSize(const ImageView& a, const ImageView& b) {
    return !a.empty() && !b.empty() && a.width == b.width && a.height == b.height;
}

// The shared check of SplitChannels and CombineChannels, run before either writes a byte. Entries
// without data are skipped whatever size they claim, and an empty list passes. A 3-byte picture
// takes up to three planes; a fourth would address the next pixel's first byte.
bool PlanesFit(const ImageView& picture, std::span<const ImageView> planes) {
    if (picture.empty() || (picture.bytesPerPixel != 3 && picture.bytesPerPixel != 4)) return false;
    if (planes.size() > static_cast<std::size_t>(picture.bytesPerPixel)) return false;
    for (const ImageView& p : planes)
        if (p.data != nullptr && (!SameSize(p, picture) || p.bytesPerPixel != 1)) return false;
    return true;
}

}  // namespace

bool SplitChannels(const ImageView& picture, std::span<const ImageView> planes) {
    if (!PlanesFit(picture, planes)) return false;
    const int bpp = picture.bytesPerPixel;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* in = picture.row(y);
        // Bounded by the planes given, not by the pixel size: two planes for a 4-byte picture
        // handle bytes 0 and 1 only.
        for (std::size_t c = 0; c < planes.size(); ++c) {
            if (planes[c].data == nullptr) continue;
            std::uint8_t* out = planes[c].row(y);
            // Channel c of pixel x is byte x * bpp + c of the row; with 4-byte pixels, channel 1
            // of pixel 2 is byte 9.
            for (int x = 0; x < picture.width; ++x) out[x] = in[x * bpp + static_cast<int>(c)];
        }
    }
    return true;
}

bool CombineChannels(std::span<const ImageView> planes, const ImageView& picture) {
    if (!PlanesFit(picture, planes)) return false;
    const int bpp = picture.bytesPerPixel;
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* out = picture.row(y);
        for (std::size_t c = 0; c < planes.size(); ++c) {
            if (planes[c].data == nullptr) continue;
            const std::uint8_t* in = planes[c].row(y);
            // Writes only byte c of each pixel, which is how channels without a plane keep their
            // value.
            for (int x = 0; x < picture.width; ++x) out[x * bpp + static_cast<int>(c)] = in[x];
        }
    }
    return true;
}

bool RGBToRGBA(const ImageView& rgb, const ImageView& rgba, std::uint8_t alpha) {
    // SameSize also turns away empty pictures, so the loops below have rows to work on.
    if (!SameSize(rgb, rgba) || rgb.bytesPerPixel != 3 || rgba.bytesPerPixel != 4) return false;
    for (int y = 0; y < rgb.height; ++y) {
        const std::uint8_t* in = rgb.row(y);
        std::uint8_t* out = rgba.row(y);
        // The pointers move by their own pixel sizes and are fetched anew for each row, so row
        // padding on either side is stepped over.
        for (int x = 0; x < rgb.width; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = alpha;
        }
    }
    return true;
}

bool RGBAToRGB(const ImageView& rgba, const ImageView& rgb) {
    if (!SameSize(rgb, rgba) || rgb.bytesPerPixel != 3 || rgba.bytesPerPixel != 4) return false;
    for (int y = 0; y < rgb.height; ++y) {
        const std::uint8_t* in = rgba.row(y);
        std::uint8_t* out = rgb.row(y);
        for (int x = 0; x < rgb.width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    return true;
}

// Works on one run of pixels with no row stride, so pictures with padded rows must be passed a row
// at a time.
void AlphaToGrey(const std::uint8_t* rgba, std::uint8_t* grey, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) grey[i * 3] = grey[i * 3 + 1] = grey[i * 3 + 2] = rgba[i * 4 + 3];
}

void GreyToAlpha(const std::uint8_t* grey, std::uint8_t* rgba, std::size_t pixels) {
    // The sum is an int, so it reaches 765 without wrapping. Equal channels come back exactly: an
    // alpha of 200 spread by AlphaToGrey gives 600 / 3 = 200, while 10, 20, 25 give 55 / 3 = 18.
    for (std::size_t i = 0; i < pixels; ++i)
        rgba[i * 4 + 3] = static_cast<std::uint8_t>((grey[i * 3] + grey[i * 3 + 1] + grey[i * 3 + 2]) / 3);
}

// Green and any fourth byte stay put, so a second call restores the picture.
bool SwapRedBlue(const ImageView& picture) {
    if (picture.empty() || (picture.bytesPerPixel != 3 && picture.bytesPerPixel != 4)) return false;
    const int bpp = picture.bytesPerPixel;
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width; ++x, p += bpp) std::swap(p[0], p[2]);
    }
    return true;
}

}  // namespace orv::kit

namespace orv::kit {

namespace {

// Covers the alpha plane too, which the RGB conversions never see. Checking all three views first
// keeps SplitRGBA and CombineRGBA from writing colours and then finding the plane unusable.
bool SplitMatches(const ImageView& rgba, const ImageView& rgb, const ImageView& alpha) {
    return !rgba.empty() && !rgb.empty() && !alpha.empty() && rgba.bytesPerPixel == 4 && rgb.bytesPerPixel == 3 &&
        alpha.bytesPerPixel == 1 && rgb.width == rgba.width && alpha.width == rgba.width && rgb.height == rgba.height &&
        alpha.height == rgba.height;
}

}  // namespace

bool SplitRGBA(const ImageView& rgba, const ImageView& rgb, const ImageView& alpha) {
    // The order matters: RGBAToRGB writes as soon as its own checks pass, so SplitMatches has to
    // come before it.
    if (!SplitMatches(rgba, rgb, alpha) || !RGBAToRGB(rgba, rgb)) return false;
    for (int y = 0; y < rgba.height; ++y) {
        const std::uint8_t* s = rgba.row(y);
        std::uint8_t* a = alpha.row(y);
        for (int x = 0; x < rgba.width; ++x) a[x] = s[x * 4 + 3];
    }
    return true;
}

bool CombineRGBA(const ImageView& rgb, const ImageView& alpha, const ImageView& rgba) {
    // The alpha of 0 is a filler that the loop below replaces in every pixel; the conversion must
    // run first or it would wipe the combined alpha.
    if (!SplitMatches(rgba, rgb, alpha) || !RGBToRGBA(rgb, rgba, 0)) return false;
    for (int y = 0; y < rgba.height; ++y) {
        const std::uint8_t* a = alpha.row(y);
        std::uint8_t* d = rgba.row(y);
        for (int x = 0; x < rgba.width; ++x) d[x * 4 + 3] = a[x];
    }
    return true;
}

}  // namespace orv::kit
