// The quarter turn of 4-byte pixels built for AVX2 (this file alone is compiled with -mavx2):
// where the destination's rows start on whole cache lines, 8 x 8 transposes written with
// streaming stores; elsewhere the SSE2 build.
#if defined(__AVX2__)
#  include <immintrin.h>

#  include "kit/geometry_turn_blocks.h"

namespace orv::kit::turn {

namespace {

inline void Transpose8(__m256i* v) {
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
inline __m256i Load8(const std::uint8_t* p) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Destination rows r..r+7, columns j..j+15 (one whole cache line of each row, aligned), from two
// 8 x 8 transposes. Each line is written by two consecutive streaming stores, so it goes to
// memory whole without first being read in: a turn then moves the bytes of a copy, no more.
void Turn8Lines(const TurnPlanes& g, int r, int j) {
    const std::ptrdiff_t down = g.clockwise ? -g.sourceRowBytes : g.sourceRowBytes;
    const std::uint8_t* in = g.clockwise ? From(g, r, j) : From(g, r + 7, j);
    __m256i a[8], b[8];
    for (int m = 0; m < 8; ++m) a[m] = Load8(in + m * down);
    for (int m = 0; m < 8; ++m) b[m] = Load8(in + (m + 8) * down);
    Transpose8(a);
    Transpose8(b);
    for (int i = 0; i < 8; ++i) {
        const int k = g.clockwise ? i : 7 - i;
        std::uint8_t* out = To(g, r + k, j);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out), a[i]);
        _mm256_stream_si256(reinterpret_cast<__m256i*>(out + 32), b[i]);
    }
}

void TurnStreamed(const TurnPlanes& g, int rows, int j0, int j1) {
    WalkBlocks<8, 16>(rows, j0, j1, g.clockwise, [&](int r, int j) { Turn8Lines(g, r, j); });
    _mm_sfence();
}

}  // namespace

void TurnFourByteAvx2(const TurnPlanes& g) {
    const int rows = g.rows, cols = g.columns;
    // Streaming needs every destination row's lines to start at the same column.
    const auto address = reinterpret_cast<std::uintptr_t>(g.destination);
    if (address % 4 == 0 && g.destinationRowBytes % 64 == 0) {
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
    TurnFourByteSse2(g);
}

}  // namespace orv::kit::turn
#endif
