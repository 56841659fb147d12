// The resampler's vector loops built for AVX2 (this file alone is compiled with -mavx2).
// Integer arithmetic only, in the same order of rounding and clamping as the plain loops, so
// the results are the same bit for bit on every processor.
#if defined(__AVX2__)
#  include <immintrin.h>

#  include "kit/resample_simd.h"

namespace orv::kit::resample_detail {

void AcrossRGBA8Avx2(const std::uint8_t* src, std::int16_t* out, const AcrossRun& plan, int outputs) {
    // Pixels p0..p3 (RGBA) to r0 r1 g0 g1 b0 b1 a0 a1 | r2 r3 g2 g3 b2 b3 a2 a3.
    const __m128i order = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i half = _mm_set1_epi32(1 << (kWeightBits - 6 - 1));
    for (int i = 0; i < outputs; ++i) {
        const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(plan.first[i]) * 4;
        const std::int16_t* w = plan.weights + static_cast<std::ptrdiff_t>(plan.offset[i]) * 16;
        const int g = plan.groups[i];
        __m256i acc = _mm256_setzero_si256();
        for (int k = 0; k < g; ++k, s += 16, w += 16) {
            const __m128i px = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), order);
            const __m256i wide = _mm256_cvtepu8_epi16(px);
            acc =
                _mm256_add_epi32(acc, _mm256_madd_epi16(wide, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w))));
        }
        __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
        sum = _mm_srai_epi32(_mm_add_epi32(sum, half), kWeightBits - 6);
        // The pack saturates: the clamp to the 16-bit range of the plain loop.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + static_cast<std::ptrdiff_t>(i) * 4),
                         _mm_packs_epi32(sum, sum));
    }
}

void DownNarrowAvx2(const std::int16_t* const* rows, const std::int16_t* w, int n, std::uint8_t* out,
                    std::size_t count) {
    constexpr int shift = kWeightBits + 6;
    const __m256i half = _mm256_set1_epi32(1 << (shift - 1));
    std::size_t x = 0;
    for (; x + 16 <= count; x += 16) {
        __m256i lo = half, hi = half;
        int k = 0;
        for (; k + 1 < n; k += 2) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + x));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k + 1] + x));
            const __m256i pair = _mm256_set1_epi32(
                static_cast<int>(static_cast<std::uint16_t>(w[k]) |
                                 (static_cast<std::uint32_t>(static_cast<std::uint16_t>(w[k + 1])) << 16)));
            lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), pair));
            hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), pair));
        }
        if (k < n) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + x));
            const __m256i single = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint16_t>(w[k])));
            lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, _mm256_setzero_si256()), single));
            hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, _mm256_setzero_si256()), single));
        }
        lo = _mm256_srai_epi32(lo, shift);
        hi = _mm256_srai_epi32(hi, shift);
        // The packs saturate, which is the clamp to 0..255 of the plain loop.
        const __m256i words = _mm256_packs_epi32(lo, hi);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm256_castsi256_si128(bytes));
    }
    for (; x < count; ++x) {
        std::int32_t acc = 1 << (shift - 1);
        for (int k = 0; k < n; ++k) acc += static_cast<std::int32_t>(w[k]) * rows[k][x];
        const std::int32_t v = acc >> shift;
        out[x] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

}  // namespace orv::kit::resample_detail
#endif
