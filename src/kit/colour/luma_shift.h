// Brightness operations: the histogram of luma, and a table on luma applied as a shift of
// R, G and B by the change it makes.
#pragma once

#include "kit/colour/point_table.h"
#include "kit/grey.h"

namespace orv::kit {

inline Histogram LumaHistogram(const ImageView& picture) {
    Histogram h{};
    const int bpp = picture.bytesPerPixel;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width; ++x, p += bpp) ++h[GreyOf(p[0], p[1], p[2])];
    }
    return h;
}

inline void ShiftByLuma(const ImageView& picture, const ByteTable& table) {
    const int bpp = picture.bytesPerPixel;
    ParallelFor(picture.height, 32, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* p = picture.row(y);
            for (int x = 0; x < picture.width; ++x, p += bpp) {
                const int luma = GreyOf(p[0], p[1], p[2]);
                const int shift = table[static_cast<std::size_t>(luma)] - luma;
                for (int c = 0; c < 3; ++c) p[c] = ClampToByte(p[c] + shift);
            }
        }
    });
}

}  // namespace orv::kit
