// The vector operations for SSE2: 128-bit registers, eight 16-bit lanes (two RGBA64 pixels).
// Include in a file built for SSE2 only (a *_sse2.cpp, behind `#if defined(__SSE2__)`), and
// no other ops_*.h with it. What each operation computes is written out in ops_scalar.h.
#pragma once

#if !defined(__SSE2__)
#  error "ops_sse2.h needs a file built with -msse2"
#endif
#if defined(ORV_SIMD_TARGET)
#  error "one ops_*.h per file"
#endif

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "kit/simd/level.h"

// Puts SSE2 intrinsics behind the Ops names, eight lanes at a time, so that kernels written
// against Ops need no code of their own for this level. Where SSE2 has no single instruction for
// an operation, as for blending or repeating an alpha lane, a short sequence gives the same lanes.
// The macro tells lanes.h that an Ops is present and makes a second ops header stop the build.
#define ORV_SIMD_TARGET ORV_SIMD_SSE2

namespace orv::simd {
namespace {

struct Ops {
    static constexpr Level kLevel = Level::Sse2;
    using V = __m128i;
    // The bilinear row steps by kLanes / 4, so this width makes it pass two pixel pointers and two
    // weights a call.
    static constexpr int kLanes = 8;
    static V Load(const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Store(std::uint16_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V Splat(std::uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static V Add(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
    static V AddSat(V a, V b) { return _mm_adds_epu16(a, b); }
    static V SubSat(V a, V b) { return _mm_subs_epu16(a, b); }
    static V MulHi(V a, V b) { return _mm_mulhi_epu16(a, b); }
    static V MulLo(V a, V b) { return _mm_mullo_epi16(a, b); }
    template <int N>
    static V Shr(V a) {
        return _mm_srli_epi16(a, N);
    }
    template <int N>
    static V Shl(V a) {
        return _mm_slli_epi16(a, N);
    }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V AndNot(V mask, V b) { return _mm_andnot_si128(mask, b); }
    static V Eq(V a, V b) { return _mm_cmpeq_epi16(a, b); }
    // The comparison is signed; Less in lanes.h subtracts 0x8000 from both sides first to order
    // unsigned lanes.
    static V GtSigned(V a, V b) { return _mm_cmpgt_epi16(a, b); }
    // Each shuffle touches one half and copies the other, so it takes both: 0xFF picks lane 3 for
    // all four places of the low half, then lane 7 for the high.
    static V AlphaOfEachPixel(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
    static V AlphaLanes() { return _mm_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull)); }
    // Works bit by bit, with no blend instruction in SSE2; a mask of whole lanes keeps each lane
    // in one piece.
    static V Select(V mask, V yes, V no) { return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no)); }
    static V JoinAlpha(V alpha, V colour) { return Select(AlphaLanes(), alpha, colour); }
    static V Splat32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
    static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
    static V MulAddPairs(V a, V b) { return _mm_madd_epi16(a, b); }
    static V SwapPairs32(V a) { return _mm_shuffle_epi32(a, 0xB1); }
    static V MulEvenU32(V a, V b) { return _mm_mul_epu32(a, b); }
    template <int N>
    static V Shr64(V a) {
        return _mm_srli_epi64(a, N);
    }
    static V FirstOfEachPixel(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0), 0); }
    static constexpr int kBytes = 2 * kLanes;
    static V LoadBytes(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void StoreBytes(std::uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V MinBytes(V a, V b) { return _mm_min_epu8(a, b); }
    static V MaxBytes(V a, V b) { return _mm_max_epu8(a, b); }
    static V LoadPixels(const std::uint8_t* const* pixels) {
        int w0, w1;
        std::memcpy(&w0, pixels[0], 4), std::memcpy(&w1, pixels[1], 4);
        // Zero as the second operand becomes the high byte of each lane, so byte 0x80 widens to
        // 0x0080.
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(w0), _mm_cvtsi32_si128(w1)), _mm_setzero_si128());
    }
    static V SpreadPerPixel(const std::uint16_t* p) {
        // The multiplication repeats a 16-bit value four times without carries: 0x0100 gives
        // 0x0100010001000100. The high half is the first argument, hence p[1] before p[0].
        return _mm_set_epi64x(static_cast<long long>(0x0001000100010001ull * p[1]),
                              static_cast<long long>(0x0001000100010001ull * p[0]));
    }
    static void StoreSaturatedBytes(std::uint8_t* p, V v) {
        // The pack puts the same eight bytes in both halves and only the low half is stored, so
        // nothing past the two pixels is written.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
    }
};

}  // namespace
}  // namespace orv::simd
