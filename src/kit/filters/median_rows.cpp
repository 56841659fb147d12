/*
 * Computes the median of the (2r + 1)^2 window around each pixel, channel by channel, into packed
 * rows, by one of two routes. MedianOfWindows sends r up to 2 to MedianByNetwork, which runs a
 * fixed list of minima and maxima over many outputs at once; larger windows slide one
 * SlidingMedian per channel along the row. Both clamp indices at the edges and split the picture
 * into bands of rows, each band with its own working memory, writing only its own rows of the
 * result.
 */
#include "kit/filters/median_rows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "kit/executor.h"
#include "kit/filters/median_network.h"
#include "kit/filters/median_row_kernels.h"
#include "kit/filters/window_sums.h"
#include "kit/simd/kernel.h"

namespace orv::kit {

namespace {

// No scalar build is listed: when the call yields null, the chunk loop in MedianByNetwork does the
// work.
constexpr simd::Kernel<median_network::MedianRowFn> kMedianRow({
    .sse2 = ORV_SIMD_X86_BUILD(&median_network::MedianRowSse2),
    .avx2 = ORV_SIMD_X86_BUILD(&median_network::MedianRowAvx2),
});

// One channel's window histogram with its median kept up to date.
struct SlidingMedian {
    // On a flat area one bin holds the whole window, so (2r + 1)^2 must fit in 16 bits: r = 127
    // gives 65025, r = 128 would give 66049 and wrap.
    std::array<std::uint16_t, 256> count{};
    int median = 0;
    int below = 0;  // values below `median`

    void Clear() {
        count.fill(0);
        median = 0;
        below = 0;
    }
    // `median` may be out of date while values come and go; what must stay exact is `below`
    // relative to it, since Median() starts its walk from that pair.
    void Add(std::uint8_t v) {
        ++count[v];
        if (v < median) ++below;
    }
    // v must have been added before, or its bin wraps below zero.
    void Remove(std::uint8_t v) {
        --count[v];
        if (v < median) --below;
    }
    // The value with at most `half` values below it and more than `half` up to it.
    std::uint8_t Median(int half) {
        while (below > half) below -= count[static_cast<std::size_t>(--median)];
        // Ends by bin 255 because the bins add up to more than `half`. With r = 3 (49 values, half
        // 24), ten 5s and thirty-nine 8s: bin 5 reaches only 10, so the walk goes on to 8, where
        // 10 + 39 exceeds 24.
        while (below + count[static_cast<std::size_t>(median)] <= half)
            below += count[static_cast<std::size_t>(median++)];
        return static_cast<std::uint8_t>(median);
    }
};

// Small windows (up to 5 x 5): every window's values through the selection network, a row at
// a time in the vector kernel, or where there is none a row chunk at a time, each step one pass
// of minima or maxima over the chunk, which the compiler vectorises.
void MedianByNetwork(const ImageView& source, int r, std::uint8_t* result) {
    const int w = source.width, h = source.height, bpp = source.bytesPerPixel, side = 2 * r + 1;
    const int n = side * side;
    const median_network::Network& network = r == 0 ? median_network::kMedianNetwork<0>
        : r == 1                                    ? median_network::kMedianNetwork<1>
                                                    : median_network::kMedianNetwork<2>;
    // Radius 0 has an empty network, so the chunk loop merely copies the row; the vector kernels
    // take at most 4 channels.
    const median_network::MedianRowFn vectorRow = r == 0 || bpp > 4 ? nullptr : kMedianRow();
    const std::size_t rowValues = static_cast<std::size_t>(w) * bpp;
    const std::size_t paddedValues = (static_cast<std::size_t>(w) + 2 * r) * bpp;
    constexpr std::size_t kChunk = 512;
    ParallelFor(h, 4, [&](int begin, int end) {
        // The window's rows, each padded once: slot (y + j) % side holds source row y + j - r
        // (edges extended), so moving down a row pads only the row that comes in.
        std::vector<std::uint8_t> padded(paddedValues * side);
        // One plane of kChunk bytes per window position; the vector kernel needs none.
        std::vector<std::uint8_t> values(vectorRow ? 0 : kChunk * n);
        std::array<const std::uint8_t*, 5> paddedRows{};
        auto pad = [&](int slotRow) {
            const std::uint8_t* s = source.row(ClampIndex(slotRow - r, h));
            std::uint8_t* p = padded.data() + static_cast<std::size_t>(slotRow % side) * paddedValues;
            for (int x = 0; x < r; ++x) {
                std::memcpy(p + x * bpp, s, static_cast<std::size_t>(bpp));
                std::memcpy(p + (r + w + x) * bpp, s + rowValues - bpp, static_cast<std::size_t>(bpp));
            }
            std::memcpy(p + r * bpp, s, rowValues);
        };
        // All but the last row of the first window; the loop below brings in that one. For r = 1
        // and begin = 0, both slots hold source row 0, once clamped from -1.
        for (int j = 0; j < side - 1; ++j) pad(begin + j);
        for (int y = begin; y < end; ++y) {
            // Overwrites the slot of the row that has just left the window: for r = 1 and y = 1,
            // slot 3 % 3 = 0 receives source row 2.
            pad(y + side - 1);
            for (int j = 0; j < side; ++j)
                paddedRows[static_cast<std::size_t>(j)] =
                    padded.data() + static_cast<std::size_t>((y + j) % side) * paddedValues;
            std::uint8_t* out = result + static_cast<std::size_t>(y) * rowValues;
            if (vectorRow) {
                vectorRow(paddedRows.data(), r, rowValues, bpp, out);
                continue;
            }
            for (std::size_t first = 0; first < rowValues; first += kChunk) {
                const std::size_t count = std::min(kChunk, rowValues - first);
                for (int j = 0; j < side; ++j)
                    for (int i = 0; i < side; ++i)
                        std::memcpy(values.data() + (j * side + i) * kChunk,
                                    paddedRows[static_cast<std::size_t>(j)] + first + i * bpp, count);
                for (int step = 0; step < network.count; ++step) {
                    const median_network::Exchange& e = network.steps[static_cast<std::size_t>(step)];
                    std::uint8_t* a = values.data() + e.low * kChunk;
                    std::uint8_t* b = values.data() + e.high * kChunk;
                    if (e.keepLow && e.keepHigh) {
                        // Runs the full chunk even when `count` is smaller, for a fixed loop
                        // length; what lies past `count` is never copied out.
                        for (std::size_t i = 0; i < kChunk; ++i) {
                            const std::uint8_t lo = std::min(a[i], b[i]), hi = std::max(a[i], b[i]);
                            a[i] = lo;
                            b[i] = hi;
                        }
                    } else if (e.keepLow) {
                        for (std::size_t i = 0; i < kChunk; ++i) a[i] = std::min(a[i], b[i]);
                    } else {
                        // The network drops steps with neither result needed, so here only the
                        // maximum is.
                        for (std::size_t i = 0; i < kChunk; ++i) b[i] = std::max(a[i], b[i]);
                    }
                }
                std::memcpy(out + first, values.data() + (n / 2) * kChunk, count);
            }
        }
    });
}

}  // namespace

// `result` must not overlap the source, whose rows are read again for the windows of later rows.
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
            // Each row starts from an empty histogram, so a band can begin at any row.
            for (int c = 0; c < bpp; ++c) windows[static_cast<std::size_t>(c)].Clear();
            for (int dx = -r; dx <= r; ++dx) {
                const int x = ClampIndex(dx, w) * bpp;
                for (const std::uint8_t* row : rows)
                    for (int c = 0; c < bpp; ++c) windows[static_cast<std::size_t>(c)].Add(row[x + c]);
            }
            std::uint8_t* out = result + static_cast<std::size_t>(y) * rowValues;
            for (int x = 0; x < w; ++x) {
                if (x > 0) {
                    // Clamped the same way as when the column was added, so Remove takes out
                    // exactly what Add put in. For r = 3 and x = 1, column 0 loses one of its
                    // repeated copies and column 4 comes in.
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
