// Mosaic (pixelize): c x c blocks from (0, 0), the blocks at the right and bottom cut short,
// each filled with the rounded mean of its own pixels, all four channels.
#include <algorithm>
#include <vector>

#include "kit/executor.h"
#include "kit/noise/noise.h"
#include "kit/picture_checks.h"

namespace orv::kit {

// Works in place on one band of block rows at a time: a first pass over the band adds up every
// block's channels, a second overwrites the pixels with the means.
bool Mosaic(const ImageView& picture, int cell) {
    if (!Usable(picture)) return false;
    const int c = std::clamp(cell, 1, 10000);
    const int bpp = picture.bytesPerPixel, w = picture.width;
    // Rounded up so that a cut block counts: w = 10 with c = 4 gives 3 columns.
    const int bands = (picture.height + c - 1) / c, columns = (w + c - 1) / c;
    // Tasks split between bands, never inside one, so no block is shared by two threads.
    ParallelFor(bands, 1, [&](int begin, int end) {
        std::vector<std::uint64_t> sums(static_cast<std::size_t>(columns) * bpp);
        for (int band = begin; band < end; ++band) {
            const int y0 = band * c, y1 = std::min(picture.height, y0 + c);
            // The sums are reused from band to band and must start at zero.
            std::fill(sums.begin(), sums.end(), 0);
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* p = picture.row(y);
                for (int x = 0; x < w; ++x)
                    for (int k = 0; k < bpp; ++k) sums[static_cast<std::size_t>(x / c) * bpp + k] += p[x * bpp + k];
            }
            for (int y = y0; y < y1; ++y) {
                std::uint8_t* p = picture.row(y);
                for (int x = 0; x < w; ++x) {
                    const int bx = x / c;
                    // Pixels really in the block: with w = 10, c = 4, the last is 2 wide.
                    const std::uint64_t n = static_cast<std::uint64_t>(std::min(w, bx * c + c) - bx * c) * (y1 - y0);
                    // Integer rounding, halves up: sum 7 over n = 2 gives 16 / 4 = 4.
                    for (int k = 0; k < bpp; ++k)
                        p[x * bpp + k] =
                            static_cast<std::uint8_t>((2 * sums[static_cast<std::size_t>(bx) * bpp + k] + n) / (2 * n));
                }
            }
        }
    });
    return true;
}

}  // namespace orv::kit
