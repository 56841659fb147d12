// Despeckle: impulse removal that touches only the specks. A value strictly above the largest
// or strictly below the smallest of its 8 neighbours (edges extended) cannot belong to any
// structure wider than a pixel, so it becomes the median of its 3 x 3 window; every other
// value is kept, so edges and texture stay sharp.
#include <algorithm>
#include <vector>

#include "kit/buffer.h"
#include "kit/executor.h"
#include "kit/filters/window_sums.h"
#include "kit/noise/noise.h"
#include "kit/picture_checks.h"

namespace orv::kit {

bool Despeckle(const ImageView& picture, int mask) {
    if (!Usable(picture)) return false;
    const int w = picture.width, h = picture.height, bpp = picture.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    const std::size_t rowValues = static_cast<std::size_t>(w) * bpp;
    // The picture is changed in place, so the windows read a copy.
    Buffer<std::uint8_t> copy = Buffer<std::uint8_t>::Allocate(rowValues * h);
    for (int y = 0; y < h; ++y) std::copy(picture.row(y), picture.row(y) + rowValues, copy.data() + y * rowValues);
    ParallelFor(h, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* rows[3];
            for (int j = 0; j < 3; ++j)
                rows[j] = copy.data() + static_cast<std::size_t>(ClampIndex(y + j - 1, h)) * rowValues;
            std::uint8_t* out = picture.row(y);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < bpp; ++c) {
                    if (!ChannelOn(mask, c)) continue;
                    std::uint8_t window[9];
                    int n = 0;
                    for (int j = 0; j < 3; ++j)
                        for (int i = -1; i <= 1; ++i) window[n++] = rows[j][ClampIndex(x + i, w) * bpp + c];
                    const std::uint8_t v = window[4];
                    std::uint8_t hi = 0, lo = 255;
                    for (int k = 0; k < 9; ++k)
                        if (k != 4) {
                            hi = std::max(hi, window[k]);
                            lo = std::min(lo, window[k]);
                        }
                    if (v > hi || v < lo) {
                        std::nth_element(window, window + 4, window + 9);
                        out[x * bpp + c] = window[4];
                    }
                }
        }
    });
    return true;
}

}  // namespace orv::kit
