// The SSE2 pieces both vector builds of the quarter turn share (geometry_turn.h), with
// internal linkage. Include only in a file built for SSE2 or above.
#pragma once

#include <emmintrin.h>

#include <cstring>

#include "kit/geometry_turn.h"

namespace orv::kit::turn {
namespace {

constexpr int kBlock = 128;

// The source pixel that lands at destination (r, j).
inline const std::uint8_t* From(const TurnPlanes& g, int r, int j) {
    const int sourceRow = g.clockwise ? g.columns - 1 - j : j;
    const int sourceColumn = g.clockwise ? r : g.rows - 1 - r;
    return g.source + static_cast<std::ptrdiff_t>(sourceRow) * g.sourceRowBytes +
        static_cast<std::ptrdiff_t>(sourceColumn) * 4;
}
inline std::uint8_t* To(const TurnPlanes& g, int r, int j) {
    return g.destination + static_cast<std::ptrdiff_t>(r) * g.destinationRowBytes + static_cast<std::ptrdiff_t>(j) * 4;
}

// Visits the destination rectangle [0, rows) x [j0, j1) in blocks, calling step(r, j) for each
// rStep x jStep piece in the order the block comment describes.
template <int RStep, int JStep, class Step>
void WalkBlocks(int rows, int j0, int j1, bool cw, Step&& step) {
    for (int jb = j0; jb < j1; jb += kBlock) {
        const int je = j1 < jb + kBlock ? j1 : jb + kBlock;
        for (int rb = 0; rb < rows; rb += kBlock) {
            const int re = rows < rb + kBlock ? rows : rb + kBlock;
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
inline void Turn4(const TurnPlanes& g, int r, int j) {
    const std::ptrdiff_t down = g.clockwise ? -g.sourceRowBytes : g.sourceRowBytes;  // source row of column j + 1
    const std::uint8_t* in = g.clockwise ? From(g, r, j) : From(g, r + 3, j);
    __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + down));
    __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * down));
    __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * down));
    Transpose4(v0, v1, v2, v3);
    if (!g.clockwise) {
        const __m128i t0 = v0, t1 = v1;
        v0 = v3;
        v3 = t0;
        v1 = v2;
        v2 = t1;
    }
    std::uint8_t* out = To(g, r, j);
    const std::ptrdiff_t next = g.destinationRowBytes;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + next), v1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * next), v2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * next), v3);
}

// Destination rows r..r+15, columns j..j+15, four rows at a time so that each destination line
// is finished by four consecutive stores.
inline void Turn16(const TurnPlanes& g, int r, int j) {
    for (int c = 0; c < 16; c += 4)
        for (int k = 0; k < 16; k += 4) Turn4(g, r + c, j + k);
}

// Destination rows [r0, r1) by columns [j0, j1): 4 x 4 pieces, then single pixels.
inline void TurnRect(const TurnPlanes& g, int r0, int r1, int j0, int j1) {
    const int r4 = r0 + (r1 - r0) / 4 * 4, j4 = j0 + (j1 - j0) / 4 * 4;
    for (int r = r0; r < r4; r += 4)
        for (int j = j0; j < j4; j += 4) Turn4(g, r, j);
    for (int r = r0; r < r1; ++r)
        for (int j = (r < r4 ? j4 : j0); j < j1; ++j) std::memcpy(To(g, r, j), From(g, r, j), 4);
}

}  // namespace
}  // namespace orv::kit::turn
