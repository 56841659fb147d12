// The largest and smallest value of every square window, edges extended, by van Herk, Gil and
// Werman's method: in blocks of the window's length, a running maximum from each block's
// start and one from its end give any window's maximum from two look-ups, about three
// comparisons a value whatever the radius. Applied along the rows, then down the columns.
// Exact, so the split of the rows over threads changes nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kit/buffer.h"
#include "kit/executor.h"
#include "kit/filters/window_sums.h"
#include "kit/image_view.h"

namespace orv::kit {

struct TakeMax {
    static std::uint8_t Of(std::uint8_t a, std::uint8_t b) { return std::max(a, b); }
};
struct TakeMin {
    static std::uint8_t Of(std::uint8_t a, std::uint8_t b) { return std::min(a, b); }
};

// `padded` holds n + 2r interleaved lines of `lanes` values (line i at padded[i * lanes]);
// out[x * lanes + l] becomes the extremum of lines x..x + 2r of lane l.
template <class Take>
void ExtremumLines(const std::uint8_t* padded, std::uint8_t* out, int n, int r, int lanes,
                   std::vector<std::uint8_t>& fromStart, std::vector<std::uint8_t>& fromEnd) {
    const int k = 2 * r + 1, total = n + 2 * r;
    const std::size_t L = static_cast<std::size_t>(lanes);
    fromStart.resize(static_cast<std::size_t>(total) * L);
    fromEnd.resize(static_cast<std::size_t>(total) * L);
    for (int i = 0; i < total; ++i) {
        const std::uint8_t* p = padded + i * L;
        std::uint8_t* g = fromStart.data() + i * L;
        if (i % k == 0)
            std::copy(p, p + L, g);
        else {
            const std::uint8_t* before = g - L;
            for (std::size_t l = 0; l < L; ++l) g[l] = Take::Of(before[l], p[l]);
        }
    }
    for (int i = total - 1; i >= 0; --i) {
        const std::uint8_t* p = padded + i * L;
        std::uint8_t* h = fromEnd.data() + i * L;
        if (i % k == k - 1 || i == total - 1)
            std::copy(p, p + L, h);
        else {
            const std::uint8_t* after = h + L;
            for (std::size_t l = 0; l < L; ++l) h[l] = Take::Of(after[l], p[l]);
        }
    }
    for (int x = 0; x < n; ++x) {
        const std::uint8_t* h = fromEnd.data() + x * L;
        const std::uint8_t* g = fromStart.data() + (x + 2 * r) * L;
        std::uint8_t* o = out + x * L;
        for (std::size_t l = 0; l < L; ++l) o[l] = Take::Of(h[l], g[l]);
    }
}

// The extremum over the (2r + 1)^2 window of every value of the picture into `result`
// (width * bytesPerPixel values a row, packed).
template <class Take>
void ExtremumOfWindows(const ImageView& source, int r, std::uint8_t* result) {
    const int w = source.width, h = source.height, bpp = source.bytesPerPixel;
    const std::size_t rowValues = static_cast<std::size_t>(w) * bpp;
    Buffer<std::uint8_t> across = Buffer<std::uint8_t>::Allocate(rowValues * h);
    ParallelFor(h, 16, [&](int begin, int end) {
        std::vector<std::uint8_t> padded((static_cast<std::size_t>(w) + 2 * r) * bpp), g, hh;
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* s = source.row(y);
            for (int x = 0; x < w + 2 * r; ++x)
                std::copy(s + ClampIndex(x - r, w) * bpp, s + ClampIndex(x - r, w) * bpp + bpp,
                          padded.data() + static_cast<std::size_t>(x) * bpp);
            ExtremumLines<Take>(padded.data(), across.data() + static_cast<std::size_t>(y) * rowValues, w, r, bpp, g,
                                hh);
        }
    });
    constexpr int kStrip = 256;
    const int strips = static_cast<int>((rowValues + kStrip - 1) / kStrip);
    ParallelFor(strips, 1, [&](int begin, int end) {
        std::vector<std::uint8_t> padded, column, g, hh;
        for (int strip = begin; strip < end; ++strip) {
            const std::size_t first = static_cast<std::size_t>(strip) * kStrip;
            const int lanes = static_cast<int>(std::min<std::size_t>(kStrip, rowValues - first));
            padded.resize(static_cast<std::size_t>(h + 2 * r) * lanes);
            column.resize(static_cast<std::size_t>(h) * lanes);
            for (int y = 0; y < h + 2 * r; ++y) {
                const std::uint8_t* a =
                    across.data() + static_cast<std::size_t>(ClampIndex(y - r, h)) * rowValues + first;
                std::copy(a, a + lanes, padded.data() + static_cast<std::size_t>(y) * lanes);
            }
            ExtremumLines<Take>(padded.data(), column.data(), h, r, lanes, g, hh);
            for (int y = 0; y < h; ++y)
                std::copy(column.data() + static_cast<std::size_t>(y) * lanes,
                          column.data() + static_cast<std::size_t>(y + 1) * lanes,
                          result + static_cast<std::size_t>(y) * rowValues + first);
        }
    });
}

}  // namespace orv::kit
