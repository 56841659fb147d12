#include "kit/filters/median_rows.h"

#include <algorithm>
#include <array>
#include <cstring>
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

// One step of a selection network: the smaller of two values to `low`, the larger to `high`,
// or only the one of them that a later step reads.
struct Exchange {
    int low, high;
    bool keepLow, keepHigh;
};

// Batcher's odd-even merge sort for n values (the steps that would touch a value past n are
// left out, as if those were larger than all), cut back to the steps that the middle value
// depends on.
std::vector<Exchange> MedianNetwork(int n) {
    int size = 1;
    while (size < n) size <<= 1;
    std::vector<Exchange> sort;
    for (int p = 1; p < size; p <<= 1)
        for (int k = p; k >= 1; k >>= 1)
            for (int j = k % p; j + k < size; j += 2 * k)
                for (int i = 0; i < k && i + j + k < size; ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p) && i + j + k < n)
                        sort.push_back({i + j, i + j + k, true, true});
    std::vector<bool> needed(static_cast<std::size_t>(n), false);
    needed[static_cast<std::size_t>(n / 2)] = true;
    std::vector<Exchange> kept;
    for (auto e = sort.rbegin(); e != sort.rend(); ++e) {
        Exchange x = *e;
        x.keepLow = needed[static_cast<std::size_t>(x.low)];
        x.keepHigh = needed[static_cast<std::size_t>(x.high)];
        if (!x.keepLow && !x.keepHigh) continue;
        needed[static_cast<std::size_t>(x.low)] = needed[static_cast<std::size_t>(x.high)] = true;
        kept.push_back(x);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

// Small windows (up to 5 x 5): every window's values through the selection network, a row
// chunk at a time, each step one pass of minima or maxima over the chunk, which vectorises.
void MedianByNetwork(const ImageView& source, int r, std::uint8_t* result) {
    const int w = source.width, h = source.height, bpp = source.bytesPerPixel, side = 2 * r + 1;
    const int n = side * side;
    static const std::vector<Exchange> networks[3] = {MedianNetwork(1), MedianNetwork(9), MedianNetwork(25)};
    const std::vector<Exchange>& network = networks[r];
    const std::size_t rowValues = static_cast<std::size_t>(w) * bpp;
    const std::size_t paddedValues = (static_cast<std::size_t>(w) + 2 * r) * bpp;
    constexpr std::size_t kChunk = 512;
    ParallelFor(h, 4, [&](int begin, int end) {
        std::vector<std::uint8_t> padded(paddedValues * side);
        std::vector<std::uint8_t> values(kChunk * n);
        for (int y = begin; y < end; ++y) {
            for (int j = 0; j < side; ++j) {
                const std::uint8_t* s = source.row(ClampIndex(y + j - r, h));
                std::uint8_t* p = padded.data() + j * paddedValues;
                for (int x = 0; x < r; ++x) {
                    std::memcpy(p + x * bpp, s, static_cast<std::size_t>(bpp));
                    std::memcpy(p + (r + w + x) * bpp, s + rowValues - bpp, static_cast<std::size_t>(bpp));
                }
                std::memcpy(p + r * bpp, s, rowValues);
            }
            std::uint8_t* out = result + static_cast<std::size_t>(y) * rowValues;
            for (std::size_t first = 0; first < rowValues; first += kChunk) {
                const std::size_t count = std::min(kChunk, rowValues - first);
                for (int j = 0; j < side; ++j)
                    for (int i = 0; i < side; ++i)
                        std::memcpy(values.data() + (j * side + i) * kChunk,
                                    padded.data() + j * paddedValues + first + i * bpp, count);
                for (const Exchange& e : network) {
                    std::uint8_t* a = values.data() + e.low * kChunk;
                    std::uint8_t* b = values.data() + e.high * kChunk;
                    if (e.keepLow && e.keepHigh) {
                        for (std::size_t i = 0; i < kChunk; ++i) {
                            const std::uint8_t lo = std::min(a[i], b[i]), hi = std::max(a[i], b[i]);
                            a[i] = lo;
                            b[i] = hi;
                        }
                    } else if (e.keepLow) {
                        for (std::size_t i = 0; i < kChunk; ++i) a[i] = std::min(a[i], b[i]);
                    } else {
                        for (std::size_t i = 0; i < kChunk; ++i) b[i] = std::max(a[i], b[i]);
                    }
                }
                std::memcpy(out + first, values.data() + (n / 2) * kChunk, count);
            }
        }
    });
}

}  // namespace

void MedianOfWindows(const ImageView& source, int r, std::uint8_t* result) {
    if (r <= 2) {
        MedianByNetwork(source, r, result);
        return;
    }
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
