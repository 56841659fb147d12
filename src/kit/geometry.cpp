// Crop, quarter turns and mirrors. Turns walk the picture in square tiles so that the reads
// down a source column and the writes along a destination row both stay in cache.
#include "kit/geometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kit/block_copy.h"
#include "kit/buffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orv::kit {

namespace {

bool Usable(const ImageView& v) {
    return !v.empty() && v.bytesPerPixel >= 1 && v.bytesPerPixel <= 8 &&
           (v.height == 1 || std::abs(static_cast<long long>(v.rowBytes)) >= static_cast<long long>(v.width) * v.bytesPerPixel);
}

constexpr int kTile = 32;

#if defined(__SSE2__)
// 4-byte pixels: tiles of 256 rows by 64 columns are first copied whole into a staging buffer,
// then written out as 4 x 4 transposes along each destination row's run. Rows of power-of-two
// pictures share cache sets, so a tile read in place keeps evicting its own lines; the staged
// copy reads each source line once. Returns the whole-tile width and height it did; the
// caller turns the rest.
constexpr int kStageRows = 256, kStageCols = 64;

// Four rows of four pixels at `in` (stride in pixels) to four rows at `out` (stride in bytes),
// each written row reversed when `reverse`.
inline void Transpose4(const std::uint32_t* in, std::ptrdiff_t inStride, std::uint8_t* out, std::ptrdiff_t outStride,
                       bool reverse) {
    const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + inStride));
    const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * inStride));
    const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * inStride));
    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
    const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
    __m128i c[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1), _mm_unpacklo_epi64(t2, t3),
                    _mm_unpackhi_epi64(t2, t3)};
    for (int k = 0; k < 4; ++k) {
        if (reverse) c[k] = _mm_shuffle_epi32(c[k], 0x1B);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * outStride), c[k]);
    }
}

std::pair<int, int> TurnStaged4(const ImageView& s, const ImageView& d, QuarterTurn turn) {
    const int W = s.width, H = s.height;
    const int wt = W / kStageCols * kStageCols, ht = H / kStageRows * kStageRows;
    const bool cw = turn == QuarterTurn::Clockwise;
    Buffer<std::uint32_t> stage = Buffer<std::uint32_t>::Allocate(static_cast<std::size_t>(kStageRows) * kStageCols);
    std::uint32_t* in = stage.data();
    constexpr std::size_t line = kStageCols * 4;
    for (int y0 = 0; y0 < ht; y0 += kStageRows) {
        for (int x0 = 0; x0 < wt; x0 += kStageCols) {
            for (int r = 0; r < kStageRows; ++r) {
                const std::uint8_t* row = s.row(y0 + r) + static_cast<std::ptrdiff_t>(x0) * 4;
                std::memcpy(in + r * kStageCols, row, line);
                if (x0 + 2 * kStageCols <= wt)
                    for (std::size_t b = 0; b < line; b += 64) _mm_prefetch(reinterpret_cast<const char*>(row + line + b), _MM_HINT_T0);
            }
            // Destination rows four at a time, each written along its whole run: clockwise row
            // x0 + c holds source rows y0 + R-1 .. y0, otherwise row W-1-x0-c holds y0 .. y0 + R-1.
            for (int c = 0; c < kStageCols; c += 4) {
                for (int br = 0; br < kStageRows; br += 4) {
                    std::uint8_t* o = cw ? d.row(x0 + c) + static_cast<std::ptrdiff_t>(H - y0 - br - 4) * 4
                                         : d.row(W - 1 - x0 - c) + static_cast<std::ptrdiff_t>(y0 + br) * 4;
                    Transpose4(in + br * kStageCols + c, kStageCols, o, cw ? d.rowBytes : -d.rowBytes, cw);
                }
            }
        }
    }
    return {wt, ht};
}
#endif

// One pixel of a turn.
template <int Bytes>
void TurnPixel(const ImageView& s, const ImageView& d, QuarterTurn turn, int x, int y) {
    std::uint8_t* out = turn == QuarterTurn::Clockwise ? d.row(x) + static_cast<std::ptrdiff_t>(s.height - 1 - y) * Bytes
                                                        : d.row(s.width - 1 - x) + static_cast<std::ptrdiff_t>(y) * Bytes;
    std::memcpy(out, s.row(y) + static_cast<std::ptrdiff_t>(x) * Bytes, Bytes);
}

// Clockwise: source (x, y) lands at (H - 1 - y, x). Counter-clockwise: at (y, W - 1 - x).
template <int Bytes>
void TurnTiles(const ImageView& s, const ImageView& d, QuarterTurn turn) {
    const int W = s.width, H = s.height;
#if defined(__SSE2__)
    if constexpr (Bytes == 4) {
        const auto [wt, ht] = TurnStaged4(s, d, turn);
        // The right and bottom edges that whole tiles leave over.
        for (int y = 0; y < H; ++y)
            for (int x = (y < ht ? wt : 0); x < W; ++x) TurnPixel<4>(s, d, turn, x, y);
        return;
    }
#endif
    for (int y0 = 0; y0 < H; y0 += kTile) {
        const int y1 = std::min(H, y0 + kTile);
        for (int x0 = 0; x0 < W; x0 += kTile) {
            const int x1 = std::min(W, x0 + kTile);
            for (int x = x0; x < x1; ++x) {
                if (turn == QuarterTurn::Clockwise) {
                    // Destination row x, columns H-1-y for y in y0..y1-1 (falling).
                    std::uint8_t* out = d.row(x) + static_cast<std::ptrdiff_t>(H - 1 - y0) * Bytes;
                    const std::uint8_t* in = s.row(y0) + static_cast<std::ptrdiff_t>(x) * Bytes;
                    for (int y = y0; y < y1; ++y, out -= Bytes, in += s.rowBytes) std::memcpy(out, in, Bytes);
                } else {
                    // Destination row W-1-x, columns y0..y1-1 (rising).
                    std::uint8_t* out = d.row(W - 1 - x) + static_cast<std::ptrdiff_t>(y0) * Bytes;
                    const std::uint8_t* in = s.row(y0) + static_cast<std::ptrdiff_t>(x) * Bytes;
                    for (int y = y0; y < y1; ++y, out += Bytes, in += s.rowBytes) std::memcpy(out, in, Bytes);
                }
            }
        }
    }
}

template <int Bytes>
void MirrorRow(std::uint8_t* row, int width) {
    std::uint8_t* a = row;
    std::uint8_t* b = row + static_cast<std::ptrdiff_t>(width - 1) * Bytes;
    for (; a < b; a += Bytes, b -= Bytes) {
        std::uint8_t t[Bytes];
        std::memcpy(t, a, Bytes);
        std::memcpy(a, b, Bytes);
        std::memcpy(b, t, Bytes);
    }
}

template <class F>
bool ByPixelSize(int bytes, F&& f) {
    switch (bytes) {
        case 1: f.template operator()<1>(); return true;
        case 2: f.template operator()<2>(); return true;
        case 3: f.template operator()<3>(); return true;
        case 4: f.template operator()<4>(); return true;
        case 5: f.template operator()<5>(); return true;
        case 6: f.template operator()<6>(); return true;
        case 7: f.template operator()<7>(); return true;
        case 8: f.template operator()<8>(); return true;
        default: return false;
    }
}

}  // namespace

bool RectInside(const PixelRect& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width && r.bottom <= height;
}

bool Crop(const ImageView& source, const ImageView& destination, const PixelRect& rect) {
    if (!Usable(source) || !Usable(destination) || source.bytesPerPixel != destination.bytesPerPixel) return false;
    if (!RectInside(rect, source.width, source.height)) return false;
    if (destination.width != rect.width() || destination.height != rect.height()) return false;
    CopyRect(destination, 0, 0, source, rect.left, rect.top, rect.width(), rect.height());
    return true;
}

bool Turn(const ImageView& source, const ImageView& destination, QuarterTurn turn) {
    if (!Usable(source) || !Usable(destination) || source.bytesPerPixel != destination.bytesPerPixel) return false;
    if (destination.width != source.height || destination.height != source.width) return false;
    return ByPixelSize(source.bytesPerPixel, [&]<int B>() { TurnTiles<B>(source, destination, turn); });
}

bool FlipHorizontal(const ImageView& picture) {
    if (!Usable(picture)) return false;
    return ByPixelSize(picture.bytesPerPixel, [&]<int B>() {
        for (int y = 0; y < picture.height; ++y) MirrorRow<B>(picture.row(y), picture.width);
    });
}

bool FlipVertical(const ImageView& picture) {
    if (!Usable(picture)) return false;
    const std::size_t bytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.bytesPerPixel);
    // Rows are exchanged through a small buffer that stays in the first-level cache.
    constexpr std::size_t kChunk = 4096;
    std::uint8_t chunk[kChunk];
    for (int top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = picture.row(top);
        std::uint8_t* b = picture.row(bottom);
        for (std::size_t i = 0; i < bytes; i += kChunk) {
            const std::size_t n = std::min(kChunk, bytes - i);
            std::memcpy(chunk, a + i, n);
            std::memcpy(a + i, b + i, n);
            std::memcpy(b + i, chunk, n);
        }
    }
    return true;
}

}  // namespace orv::kit
