// Oil paint (oilify): in the window of radius r, the luma of every pixel is put into one of
// q bins (Y q / 256); the most frequent bin wins (ties: the lower) and the pixel becomes the
// rounded mean colour of the window's pixels in that bin, so areas flatten into strokes of
// one colour while edges stay. Flag 1: each channel chooses by its own values' histogram;
// flag 2: a circular window (dx^2 + dy^2 <= r^2 + r). All channels of the picture follow the
// chosen pixels.
#include <algorithm>
#include <vector>

#include "kit/executor.h"
#include "kit/filters/window_sums.h"
#include "kit/grey.h"
#include "kit/picture_checks.h"
#include "kit/relief/relief.h"

namespace orv::kit {

bool OilPaint(const ImageView& source, const ImageView& destination, int radius, int levels, int flags) {
    if (!UsablePair(source, destination)) return false;
    const int r = std::clamp(radius, 1, 50), q = std::clamp(levels, 2, 255);
    const bool perChannel = (flags & 1) != 0, circular = (flags & 2) != 0;
    const int w = source.width, h = source.height, bpp = source.bytesPerPixel;
    // The window's offsets.
    std::vector<std::pair<int, int>> offsets;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (!circular || dx * dx + dy * dy <= r * r + r) offsets.emplace_back(dx, dy);
    ParallelFor(h, 4, [&](int begin, int end) {
        std::vector<int> count(static_cast<std::size_t>(q) * 4);
        std::vector<std::uint32_t> sum(static_cast<std::size_t>(q) * 4 * 4);
        for (int y = begin; y < end; ++y) {
            std::uint8_t* d = destination.row(y);
            for (int x = 0; x < w; ++x) {
                std::fill(count.begin(), count.end(), 0);
                std::fill(sum.begin(), sum.end(), 0);
                for (const auto& [dx, dy] : offsets) {
                    const std::uint8_t* p = source.row(ClampIndex(y + dy, h)) + ClampIndex(x + dx, w) * bpp;
                    if (perChannel) {
                        for (int c = 0; c < bpp; ++c) {
                            const int bin = p[c] * q / 256;
                            ++count[static_cast<std::size_t>(c * q + bin)];
                            sum[static_cast<std::size_t>((c * q + bin) * 4)] += p[c];
                        }
                    } else {
                        const int bin = GreyOf(p[0], p[1], p[2]) * q / 256;
                        ++count[static_cast<std::size_t>(bin)];
                        for (int c = 0; c < bpp; ++c) sum[static_cast<std::size_t>(bin * 4 + c)] += p[c];
                    }
                }
                for (int c = 0; c < (perChannel ? bpp : 1); ++c) {
                    const int* counts = count.data() + c * q;
                    const int best = static_cast<int>(std::max_element(counts, counts + q) - counts);
                    const std::uint32_t n = static_cast<std::uint32_t>(counts[best]);
                    if (perChannel) {
                        d[x * bpp + c] = static_cast<std::uint8_t>(
                            (2 * sum[static_cast<std::size_t>((c * q + best) * 4)] + n) / (2 * n));
                    } else {
                        for (int k = 0; k < bpp; ++k)
                            d[x * bpp + k] = static_cast<std::uint8_t>(
                                (2 * sum[static_cast<std::size_t>(best * 4 + k)] + n) / (2 * n));
                    }
                }
            }
        }
    });
    return true;
}

}  // namespace orv::kit
