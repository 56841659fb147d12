// The vector operations for AVX2: 256-bit registers, sixteen 16-bit lanes (four RGBA64
// pixels). Include in a file built for AVX2 only (a *_avx2.cpp, behind
// `#if defined(__AVX2__)`), and no other ops_*.h with it. What each operation computes is
// written out in ops_scalar.h; lanes never cross between the two 128-bit halves.
#pragma once

#if !defined(__AVX2__)
#  error "ops_avx2.h needs a file built with -mavx2"
#endif
#if defined(ORV_SIMD_TARGET)
#  error "one ops_*.h per file"
#endif

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "kit/simd/level.h"

// Puts AVX2 intrinsics behind the Ops names, so that a kernel such as the bilinear row compiles
// unchanged at sixteen lanes. LoadPixels widens bytes to 16-bit lanes, SpreadPerPixel lays weights
// out to match, lane arithmetic combines them and StoreSaturatedBytes narrows the result back. The
// macro tells lanes.h that an Ops is present and makes a second ops header stop the build.
#define ORV_SIMD_TARGET ORV_SIMD_AVX2

namespace orv::simd {
namespace {

// Internal linkage comes from the unnamed namespace, so code built with AVX2 instructions cannot
// be merged by the linker into files for lower levels.
struct Ops {
    static constexpr Level kLevel = Level::Avx2;
    using V = __m256i;
    static constexpr int kLanes = 16;
    static V Load(const std::uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void Store(std::uint16_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    // The cast keeps the bits: 0xFFFF passes as -1 and fills each lane with 0xFFFF again.
    static V Splat(std::uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V AddSat(V a, V b) { return _mm256_adds_epu16(a, b); }
    static V SubSat(V a, V b) { return _mm256_subs_epu16(a, b); }
    static V MulHi(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    // The low 16 bits of a product are the same for signed and unsigned factors, so this serves
    // unsigned lanes too.
    static V MulLo(V a, V b) { return _mm256_mullo_epi16(a, b); }
    template <int N>
    static V Shr(V a) {
        return _mm256_srli_epi16(a, N);
    }
    template <int N>
    static V Shl(V a) {
        return _mm256_slli_epi16(a, N);
    }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V AndNot(V mask, V b) { return _mm256_andnot_si256(mask, b); }
    static V Eq(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
    static V GtSigned(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
    // One byte shuffle in place of two word shuffles.
    static V AlphaOfEachPixel(V a) {
        // Shuffle indices count within a 128-bit half, so the same two words serve both halves:
        // bytes 6 and 7 are lane 3, bytes 14 and 15 lane 7.
        const long long first = 0x0706070607060706ll, second = 0x0F0E0F0E0F0E0F0Ell;
        return _mm256_shuffle_epi8(a, _mm256_set_epi64x(second, first, second, first));
    }
    static V AlphaLanes() { return _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull)); }
    // The blend looks at the top bit of each mask byte, so a mask that is not whole lanes could
    // split a lane between yes and no.
    static V Select(V mask, V yes, V no) { return _mm256_blendv_epi8(no, yes, mask); }
    // Bits 3 and 7 of 0x88 take lanes 3 and 7 from alpha, and the same eight bits apply to both
    // halves.
    static V JoinAlpha(V alpha, V colour) { return _mm256_blend_epi16(colour, alpha, 0x88); }
    static V Splat32(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
    static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V MulAddPairs(V a, V b) { return _mm256_madd_epi16(a, b); }
    static V SwapPairs32(V a) { return _mm256_shuffle_epi32(a, 0xB1); }
    static V MulEvenU32(V a, V b) { return _mm256_mul_epu32(a, b); }
    template <int N>
    static V Shr64(V a) {
        return _mm256_srli_epi64(a, N);
    }
    static V FirstOfEachPixel(V a) {
        const long long first = 0x0100010001000100ll, second = 0x0908090809080908ll;
        return _mm256_shuffle_epi8(a, _mm256_set_epi64x(second, first, second, first));
    }
    static constexpr int kBytes = 2 * kLanes;
    static V LoadBytes(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void StoreBytes(std::uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V MinBytes(V a, V b) { return _mm256_min_epu8(a, b); }
    static V MaxBytes(V a, V b) { return _mm256_max_epu8(a, b); }
    static V LoadPixels(const std::uint8_t* const* pixels) {
        int w0, w1, w2, w3;
        std::memcpy(&w0, pixels[0], 4), std::memcpy(&w1, pixels[1], 4);
        std::memcpy(&w2, pixels[2], 4), std::memcpy(&w3, pixels[3], 4);
        // In registers, not through memory: four small stores read back as one would stall.
        const __m128i low = _mm_unpacklo_epi32(_mm_cvtsi32_si128(w0), _mm_cvtsi32_si128(w1));
        const __m128i high = _mm_unpacklo_epi32(_mm_cvtsi32_si128(w2), _mm_cvtsi32_si128(w3));
        // This widening does cross the halves: bytes 0 to 7 fill the low one and 8 to 15 the high
        // one, keeping the four pixels in order.
        return _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(low, high));
    }
    static V SpreadPerPixel(const std::uint16_t* p) {
        const V wide = _mm256_cvtepu16_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
        // Copies by doubling: 0x0080 becomes 0x00800080 here and fills all four lanes in the next
        // step.
        const V pairs = _mm256_or_si256(wide, _mm256_slli_epi64(wide, 16));
        return _mm256_or_si256(pairs, _mm256_slli_epi64(pairs, 32));
    }
    static void StoreSaturatedBytes(std::uint8_t* p, V v) {
        // Packing works within each half and leaves the quarters low, low, high, high; 0x08 brings
        // quarters 0 and 2 together as the sixteen bytes to store.
        const V packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
    }
};

}  // namespace
}  // namespace orv::simd
