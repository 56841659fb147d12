#include "kit/block_copy.h"

#include <algorithm>
#include <cstring>

namespace orv::kit {

void CopyRect(const ImageView& destination, int dx, int dy, const ImageView& source, int sx, int sy, int w, int h) {
    if (destination.empty() || source.empty() || destination.bytesPerPixel != source.bytesPerPixel) return;
    // Clip the block to both pictures, in 64 bits so that no coordinate can overflow.
    long long x0 = 0, y0 = 0, x1 = w, y1 = h;  // block coordinates
    x0 = std::max({x0, -static_cast<long long>(dx), -static_cast<long long>(sx)});
    y0 = std::max({y0, -static_cast<long long>(dy), -static_cast<long long>(sy)});
    x1 = std::min({x1, static_cast<long long>(destination.width) - dx, static_cast<long long>(source.width) - sx});
    y1 = std::min({y1, static_cast<long long>(destination.height) - dy, static_cast<long long>(source.height) - sy});
    if (x0 >= x1 || y0 >= y1) return;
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

}  // namespace orv::kit
