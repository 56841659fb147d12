#include "kit/filters/median_rows.h"

#include <array>
#include <vector>

#include "kit/executor.h"
#include "kit/filters/window_sums.h"

namespace orv::kit {

namespace {

// One channel's window histogram with its median kept up to date.
struct SlidingMedian {
    std::array<std::uint16_t, 256> count{};
    int median = 0;
    int below = 0;  // values below `median`

    void Clear() {
        count.fill(0);
        median = 0;
        below = 0;
    }
    void Add(std::uint8_t v) {
        ++count[v];
        if (v < median) ++below;
    }
    void Remove(std::uint8_t v) {
        --count[v];
        if (v < median) --below;
    }
    // The value with at most `half` values below it and more than `half` up to it.
    std::uint8_t Median(int half) {
        while (below > half) below -= count[static_cast<std::size_t>(--median)];
        while (below + count[static_cast<std::size_t>(median)] <= half)
            below += count[static_cast<std::size_t>(median++)];
        return static_cast<std::uint8_t>(median);
    }
};

}  // namespace

void MedianOfWindows(const ImageView& source, int r, std::uint8_t* result) {
    const int w = source.width, h = source.height, bpp = source.bytesPerPixel;
    const std::size_t rowValues = static_cast<std::size_t>(w) * bpp;
    const int half = ((2 * r + 1) * (2 * r + 1)) / 2;
    ParallelFor(h, 4, [&](int begin, int end) {
        std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(2 * r + 1));
        std::array<SlidingMedian, 4> windows;
        for (int y = begin; y < end; ++y) {
            for (int j = -r; j <= r; ++j) rows[static_cast<std::size_t>(j + r)] = source.row(ClampIndex(y + j, h));
            for (int c = 0; c < bpp; ++c) windows[static_cast<std::size_t>(c)].Clear();
            for (int dx = -r; dx <= r; ++dx) {
                const int x = ClampIndex(dx, w) * bpp;
                for (const std::uint8_t* row : rows)
                    for (int c = 0; c < bpp; ++c) windows[static_cast<std::size_t>(c)].Add(row[x + c]);
            }
            std::uint8_t* out = result + static_cast<std::size_t>(y) * rowValues;
            for (int x = 0; x < w; ++x) {
                if (x > 0) {
                    const int gone = ClampIndex(x - r - 1, w) * bpp, come = ClampIndex(x + r, w) * bpp;
                    for (const std::uint8_t* row : rows)
                        for (int c = 0; c < bpp; ++c) {
                            windows[static_cast<std::size_t>(c)].Remove(row[gone + c]);
                            windows[static_cast<std::size_t>(c)].Add(row[come + c]);
                        }
                }
                for (int c = 0; c < bpp; ++c) out[x * bpp + c] = windows[static_cast<std::size_t>(c)].Median(half);
            }
        }
    });
}

}  // namespace orv::kit
