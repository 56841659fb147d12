// Crop, quarter turns and mirrors. Turns walk the picture in square blocks so that the reads
// down a source column and the writes along a destination row both stay in cache.
#include "kit/geometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kit/block_copy.h"
#include "kit/buffer.h"

#if defined(__x86_64__) || defined(__i386__)
#  include <immintrin.h>
#endif

namespace orv::kit {

namespace {

bool Usable(const ImageView& v) {
    return !v.empty() && v.bytesPerPixel >= 1 && v.bytesPerPixel <= 8 &&
        (v.height == 1 ||
         std::abs(static_cast<long long>(v.rowBytes)) >= static_cast<long long>(v.width) * v.bytesPerPixel);
}

constexpr int kTile = 32;

#if defined(__x86_64__) || defined(__i386__)
// 4-byte pixels are turned in destination order, a block of kBlock x kBlock destination pixels
// at a time: a block touches kBlock source rows and kBlock destination rows, 512 bytes of each,
// so that both sides stay within the cache and the address-translation cache although every
// source row of a column walk lies on another page. Inside a block the source is read with
// rising addresses along its rows and one direction down its columns, the walk the hardware
// prefetcher follows; a counter-clockwise turn therefore fills its destination rows bottom up.
// (Longer blocks, software prefetch and turning the edges inside the blocks measured slower.)
//
// Destination pixel (r, j) is source (r, H-1-j) for a clockwise turn and (W-1-r, j) otherwise.
constexpr int kBlock = 128;

struct TurnGeometry {
    const ImageView& s;
    const ImageView& d;
    bool cw;
    // The source pixel that lands at destination (r, j).
    const std::uint8_t* From(int r, int j) const {
        return cw ? s.row(s.height - 1 - j) + static_cast<std::ptrdiff_t>(r) * 4
                  : s.row(j) + static_cast<std::ptrdiff_t>(s.width - 1 - r) * 4;
    }
    std::uint8_t* To(int r, int j) const { return d.row(r) + static_cast<std::ptrdiff_t>(j) * 4; }
};

// Visits the destination rectangle [0, rows) x [j0, j1) in blocks, calling step(r, j) for each
// rStep x jStep piece in the order the block comment describes.
template <int RStep, int JStep, class Step>
void WalkBlocks(int rows, int j0, int j1, bool cw, Step&& step) {
    for (int jb = j0; jb < j1; jb += kBlock) {
        const int je = std::min(j1, jb + kBlock);
        for (int rb = 0; rb < rows; rb += kBlock) {
            const int re = std::min(rows, rb + kBlock);
            if (cw) {
                for (int j = jb; j < je; j += JStep)
                    for (int r = rb; r < re; r += RStep) step(r, j);
            } else {
                // Blocks and pieces from the bottom destination row up: source columns rising.
                const int lo = rows - re, hi = rows - rb;
                for (int j = jb; j < je; j += JStep)
                    for (int r = hi - RStep; r >= lo; r -= RStep) step(r, j);
            }
        }
    }
}

inline void Transpose4(__m128i& a, __m128i& b, __m128i& c, __m128i& d) {
    const __m128i t0 = _mm_unpacklo_epi32(a, b), t1 = _mm_unpacklo_epi32(c, d);
    const __m128i t2 = _mm_unpackhi_epi32(a, b), t3 = _mm_unpackhi_epi32(c, d);
    a = _mm_unpacklo_epi64(t0, t1);
    b = _mm_unpackhi_epi64(t0, t1);
    c = _mm_unpacklo_epi64(t2, t3);
    d = _mm_unpackhi_epi64(t2, t3);
}

// Destination rows r..r+3, columns j..j+3. Clockwise, the source's four pixels from column r
// are destination rows r .. r+3; otherwise those from column W-4-r are rows r+3 .. r.
inline void Turn4(const TurnGeometry& g, int r, int j) {
    const std::ptrdiff_t down = g.cw ? -g.s.rowBytes : g.s.rowBytes;  // source row of column j + 1
    const std::uint8_t* in = g.cw ? g.From(r, j) : g.From(r + 3, j);
    __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + down));
    __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * down));
    __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * down));
    Transpose4(v0, v1, v2, v3);
    if (!g.cw) {
        std::swap(v0, v3);
        std::swap(v1, v2);
    }
    std::uint8_t* out = g.To(r, j);
    const std::ptrdiff_t next = g.d.rowBytes;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + next), v1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * next), v2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * next), v3);
}

// Destination rows r..r+15, columns j..j+15, four rows at a time so that each destination line
// is finished by four consecutive stores.
void Turn16(const TurnGeometry& g, int r, int j) {
    for (int c = 0; c < 16; c += 4)
        for (int k = 0; k < 16; k += 4) Turn4(g, r + c, j + k);
}

// Destination rows [r0, r1) by columns [j0, j1): 4 x 4 pieces, then single pixels.
void TurnRect(const TurnGeometry& g, int r0, int r1, int j0, int j1) {
    const int r4 = r0 + (r1 - r0) / 4 * 4, j4 = j0 + (j1 - j0) / 4 * 4;
    for (int r = r0; r < r4; r += 4)
        for (int j = j0; j < j4; j += 4) Turn4(g, r, j);
    for (int r = r0; r < r1; ++r)
        for (int j = (r < r4 ? j4 : j0); j < j1; ++j) std::memcpy(g.To(r, j), g.From(r, j), 4);
}

bool HaveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

__attribute__((target("avx2"))) inline void Transpose8(__m256i* v) {
    __m256i t[8], u[8];
    for (int i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_epi32(v[i], v[i + 1]);
        t[i + 1] = _mm256_unpackhi_epi32(v[i], v[i + 1]);
    }
    for (int i = 0; i < 8; i += 4) {
        u[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
        u[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
        u[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
        u[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
    }
    for (int i = 0; i < 4; ++i) {
        v[i] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x20);
        v[i + 4] = _mm256_permute2x128_si256(u[i], u[i + 4], 0x31);
    }
}

// Eight pixels read as two halves: source rows usually start on 16 bytes, and then no half
// straddles two cache lines.
__attribute__((target("avx2"))) inline __m256i Load8(const std::uint8_t* p) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Destination rows r..r+7, columns j..j+15 (one whole cache line of each row, aligned), from two
// 8 x 8 transposes. Each line is written by two consecutive streaming stores, so it goes to
// memory whole without first being read in: a turn then moves the bytes of a copy, no more.
__attribute__((target("avx2"))) void Turn8Lines(const TurnGeometry& g, int r, int j) {
    const std::ptrdiff_t down = g.cw ? -g.s.rowBytes : g.s.rowBytes;
    const std::uint8_t* in = g.cw ? g.From(r, j) : g.From(r + 7, j);
    __m256i a[8], b[8];
    for (int m = 0; m < 8; ++m) a[m] = Load8(in + m * down);
    for (int m = 0; m < 8; ++m) b[m] = Load8(in + (m + 8) * down);
    Transpose8(a);
    Transpose8(b);
    for (int i = 0; i < 8; ++i) {
        const int k = g.cw ? i : 7 - i;
        std::uint8_t* out = g.To(r + k, j);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out), a[i]);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + 32), b[i]);
    }
}

__attribute__((target("avx2"))) void TurnStreamed(const TurnGeometry& g, int rows, int j0, int j1) {
    WalkBlocks<8, 16>(rows, j0, j1, g.cw, [&](int r, int j) { Turn8Lines(g, r, j); });
    _mm_sfence();
}

void TurnVector4(const ImageView& s, const ImageView& d, QuarterTurn turn) {
    const TurnGeometry g{s, d, turn == QuarterTurn::Clockwise};
    const int rows = d.height, cols = d.width;
    // Streaming needs every destination row's lines to start at the same column.
    const auto address = reinterpret_cast<std::uintptr_t>(d.data);
    if (HaveAvx2() && address % 4 == 0 && d.rowBytes % 64 == 0) {
        const int j0 = static_cast<int>((64 - address % 64) % 64 / 4);
        if (j0 + 16 <= cols && rows >= 8) {
            const int r1 = rows / 8 * 8, j1 = j0 + (cols - j0) / 16 * 16;
            TurnStreamed(g, r1, j0, j1);
            TurnRect(g, 0, r1, 0, j0);
            TurnRect(g, 0, r1, j1, cols);
            TurnRect(g, r1, rows, 0, cols);
            return;
        }
    }
    const int r1 = rows / 16 * 16, j1 = cols / 16 * 16;
    WalkBlocks<16, 16>(r1, 0, j1, g.cw, [&](int r, int j) { Turn16(g, r, j); });
    TurnRect(g, 0, r1, j1, cols);
    TurnRect(g, r1, rows, 0, cols);
}
#endif

// Clockwise: source (x, y) lands at (H - 1 - y, x). Counter-clockwise: at (y, W - 1 - x).
template <int Bytes>
void TurnTiles(const ImageView& s, const ImageView& d, QuarterTurn turn) {
    const int W = s.width, H = s.height;
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (Bytes == 4) {
        TurnVector4(s, d, turn);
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
