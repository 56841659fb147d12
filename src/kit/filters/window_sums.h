// Sliding window sums over a square window of radius r, edges extended, in O(1) a pixel:
// a column sum per value slides down the rows, and each row's window sums are differences
// of a prefix sum along the padded row of column sums. Every sum is an exact integer, so the
// result does not depend on where a block of rows begins: blocks run on the executor.
//
// `Value` is the type of one channel value in the input plane (uint8 bytes, or uint16 for the
// intermediate passes of the repeated box blur); a row holds width * channels values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "kit/executor.h"
#include "kit/image_view.h"

namespace orv::kit {

template <class Value>
struct ValuePlane {
    const Value* data = nullptr;
    int width = 0, height = 0, channels = 0;
    std::ptrdiff_t stride = 0;  // values from one row to the next
    const Value* row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
};

inline ValuePlane<std::uint8_t> BytesOf(const ImageView& v) {
    return {v.data, v.width, v.height, v.bytesPerPixel, v.rowBytes};
}

inline int ClampIndex(int i, int n) { return i < 0 ? 0 : (i >= n ? n - 1 : i); }

struct Identity {
    template <class V>
    constexpr V operator()(V v) const {
        return v;
    }
};

// The running sums of a row of column sums padded with r copies of each end pixel, for `ch`
// channels known when compiling, so that the running sums stay in registers (four channels
// side by side in one vector register), and the middle needs no clamping.
using FourU32 = std::uint32_t __attribute__((vector_size(16)));
using FourU64 = std::uint64_t __attribute__((vector_size(32)));

template <int ch, class Sum>
void PrefixOfPaddedRow(const Sum* column, int w, int r, Sum* prefix) {
    const Sum* last = column + static_cast<std::size_t>(w - 1) * ch;
    Sum* p = prefix + ch;
    if constexpr (ch == 4) {
        static_assert(std::is_same_v<Sum, std::uint32_t> || std::is_same_v<Sum, std::uint64_t>);
        using Run = std::conditional_t<sizeof(Sum) == 4, FourU32, FourU64>;
        Run run{}, col;
        std::memcpy(&col, column, sizeof col);
        for (int k = 0; k < r; ++k, p += ch) std::memcpy(p, &(run += col), sizeof run);
        for (int x = 0; x < w; ++x, p += ch) {
            std::memcpy(&col, column + static_cast<std::size_t>(x) * ch, sizeof col);
            std::memcpy(p, &(run += col), sizeof run);
        }
        std::memcpy(&col, last, sizeof col);
        for (int k = 0; k < r; ++k, p += ch) std::memcpy(p, &(run += col), sizeof run);
    } else {
        Sum run[ch] = {};
        for (int k = 0; k < r; ++k, p += ch)
            for (int c = 0; c < ch; ++c) p[c] = run[c] += column[c];
        for (int x = 0; x < w; ++x, p += ch)
            for (int c = 0; c < ch; ++c) p[c] = run[c] += column[static_cast<std::size_t>(x) * ch + c];
        for (int k = 0; k < r; ++k, p += ch)
            for (int c = 0; c < ch; ++c) p[c] = run[c] += last[c];
    }
}

// Calls emit(y, sums) for every row y, where sums[x * channels + c] is the sum of map(value)
// of channel c over the (2r + 1)^2 window centred on pixel x of row y, in the unsigned type
// Sum (wrapping sums stay exact as long as each window's true sum fits). Rows are spread
// over the executor; emit is called for distinct rows from several threads at once.
template <class Sum = std::uint32_t, class Value, class Map = Identity, class Emit>
void ForEachWindowSumRow(const ValuePlane<Value>& in, int r, Emit&& emit, Map map = {}) {
    const int w = in.width, h = in.height, ch = in.channels;
    const std::size_t rowValues = static_cast<std::size_t>(w) * ch;
    ParallelFor(h, 8, [&](int begin, int end) {
        std::vector<Sum> column(rowValues, 0);
        // The padded row of column sums: r pixels of the left edge, the row, r of the right.
        std::vector<Sum> prefix((static_cast<std::size_t>(w) + 2 * r + 1) * ch, 0);
        std::vector<Sum> sums(rowValues);
        for (int dy = -r; dy <= r; ++dy) {
            const Value* src = in.row(ClampIndex(begin + dy, h));
            for (std::size_t i = 0; i < rowValues; ++i) column[i] += static_cast<Sum>(map(src[i]));
        }
        for (int y = begin; y < end; ++y) {
            if (y > begin) {
                const Value* add = in.row(ClampIndex(y + r, h));
                const Value* sub = in.row(ClampIndex(y - r - 1, h));
                for (std::size_t i = 0; i < rowValues; ++i)
                    column[i] += static_cast<Sum>(map(add[i])) - static_cast<Sum>(map(sub[i]));
            }
            // prefix[(k + 1) * ch + c] = sum of padded entries 0..k of channel c.
            switch (ch) {
            case 1: PrefixOfPaddedRow<1>(column.data(), w, r, prefix.data()); break;
            case 2: PrefixOfPaddedRow<2>(column.data(), w, r, prefix.data()); break;
            case 3: PrefixOfPaddedRow<3>(column.data(), w, r, prefix.data()); break;
            case 4: PrefixOfPaddedRow<4>(column.data(), w, r, prefix.data()); break;
            default:
                for (int k = 0; k < w + 2 * r; ++k) {
                    const Sum* col = &column[static_cast<std::size_t>(ClampIndex(k - r, w)) * ch];
                    Sum* p = &prefix[static_cast<std::size_t>(k) * ch];
                    for (int c = 0; c < ch; ++c) p[ch + c] = p[c] + col[c];
                }
            }
            const std::size_t span = static_cast<std::size_t>(2 * r + 1) * ch;
            for (std::size_t i = 0; i < rowValues; ++i) sums[i] = prefix[i + span] - prefix[i];
            emit(y, sums.data());
        }
    });
}

}  // namespace orv::kit
