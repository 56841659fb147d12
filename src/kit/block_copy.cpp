/*
 * Copies or blends a rectangle from one picture to another, touching only the part that lies
 * inside both. ClipBlock reduces the request to a range in block coordinates, and CopyRect and
 * OverlayRect add that same range to both corners, so source and destination pixels stay paired.
 * OverlayRect hands full opacity to CopyRect and otherwise mixes byte by byte. An empty picture,
 * differing pixel sizes or an empty clip leave the destination unchanged, and the caller is not
 * told.
 */
#include "kit/block_copy.h"

#include <algorithm>
#include <cstring>

namespace orv::kit {

namespace {

// The block clipped to both pictures, in block coordinates; empty when nothing is left.
struct Clip {
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// A negative corner raises the start and a picture's far edge lowers the end. With w = 10, dx =
// -3, a destination 5 wide and a source that covers the block, x0 = 3 and x1 = min(10, 5 + 3) = 8,
// so five columns land at destination 0 to 4.
Clip ClipBlock(const ImageView& destination, int dx, int dy, const ImageView& source, int sx, int sy, int w, int h) {
    // In 64 bits so that no coordinate can overflow.
    Clip c;
    c.x1 = w;
    c.y1 = h;
    c.x0 = std::max({c.x0, -static_cast<long long>(dx), -static_cast<long long>(sx)});
    c.y0 = std::max({c.y0, -static_cast<long long>(dy), -static_cast<long long>(sy)});
    c.x1 = std::min({c.x1, static_cast<long long>(destination.width) - dx, static_cast<long long>(source.width) - sx});
    c.y1 =
        std::min({c.y1, static_cast<long long>(destination.height) - dy, static_cast<long long>(source.height) - sy});
    return c;
}

}  // namespace

void CopyRect(const ImageView& destination, int dx, int dy, const ImageView& source, int sx, int sy, int w, int h) {
    if (destination.empty() || source.empty() || destination.bytesPerPixel != source.bytesPerPixel) return;
    const Clip c = ClipBlock(destination, dx, dy, source, sx, sy, w, h);
    if (c.empty()) return;
    const long long x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    const std::ptrdiff_t bpp = destination.bytesPerPixel;
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(bpp);
    std::uint8_t* d = destination.row(static_cast<int>(dy + y0)) + (dx + x0) * bpp;
    const std::uint8_t* s = source.row(static_cast<int>(sy + y0)) + (sx + x0) * bpp;
    const long long rows = y1 - y0;
    // Whole rows of two packed pictures are one run.
    if (destination.rowBytes == source.rowBytes && static_cast<std::size_t>(destination.rowBytes) == bytes) {
        std::memmove(d, s, bytes * static_cast<std::size_t>(rows));
        return;
    }
    for (long long r = 0; r < rows; ++r, d += destination.rowBytes, s += source.rowBytes) std::memmove(d, s, bytes);
}

void OverlayRect(const ImageView& destination, int dx, int dy, const ImageView& source, int sx, int sy, int w, int h,
                 double opacity) {
    // Written as a negation because comparisons with NaN are false: this way NaN returns here and
    // never reaches the integer cast below.
    if (!(opacity > 0)) return;
    if (opacity >= 1) {
        CopyRect(destination, dx, dy, source, sx, sy, w, h);
        return;
    }
    if (destination.empty() || source.empty() || destination.bytesPerPixel != source.bytesPerPixel) return;
    const int bpp = destination.bytesPerPixel;
    if (bpp != 1 && bpp != 3 && bpp != 4) return;
    // Rounds to 0..255: opacity 0.5 gives 128, and a channel of 200 over 100 then becomes 150.
    const auto alpha = static_cast<std::uint32_t>(opacity * 255 + 0.5);
    const Clip c = ClipBlock(destination, dx, dy, source, sx, sy, w, h);
    if (c.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(c.x1 - c.x0) * static_cast<std::size_t>(bpp);
    for (long long y = c.y0; y < c.y1; ++y) {
        std::uint8_t* d = destination.row(static_cast<int>(dy + y)) + (dx + c.x0) * bpp;
        const std::uint8_t* s = source.row(static_cast<int>(sy + y)) + (sx + c.x0) * bpp;
        for (std::size_t i = 0; i < bytes; ++i) d[i] = OverlayChannel(s[i], d[i], alpha);
    }
}

}  // namespace orv::kit
