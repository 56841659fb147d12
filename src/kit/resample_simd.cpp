// AVX2 forms of the resampler's hottest loops, chosen once at run time. Integer arithmetic
// only, in the same order of rounding and clamping as the plain loops, so the results are
// the same bit for bit on every processor.
#include "kit/resample_simd.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#  include <immintrin.h>
#  define ORV_RESAMPLE_X86 1
#endif

namespace orv::kit::resample_detail {

namespace {

bool vectorLoops = true;

bool HaveAvx2() {
#if defined(ORV_RESAMPLE_X86)
    static const bool have = __builtin_cpu_supports("avx2");
    return have && vectorLoops;
#else
    return false;
#endif
}

}  // namespace

void UseVectorLoops(bool on) { vectorLoops = on; }

AcrossPlan MakeAcrossPlan(const AxisTaps& across, int sourceWidth) {
    AcrossPlan plan;
    if (!HaveAvx2() || across.identity) return plan;
    const int n = across.outputs;
    plan.first = Buffer<int>::Allocate(static_cast<std::size_t>(n));
    plan.groups = Buffer<int>::Allocate(static_cast<std::size_t>(n));
    plan.offset = Buffer<int>::Allocate(static_cast<std::size_t>(n));
    long long total = 0;
    for (int i = 0; i < n; ++i) {
        const int g = (across.TapsOf(i) + 3) / 4;
        if (g * 4 > sourceWidth) return AcrossPlan{};
        plan.groups[static_cast<std::size_t>(i)] = g;
        plan.offset[static_cast<std::size_t>(i)] = static_cast<int>(total);
        total += g;
    }
    plan.weights = Buffer<std::int16_t>::Allocate(static_cast<std::size_t>(total) * 16);
    for (int i = 0; i < n; ++i) {
        const int g = plan.groups[static_cast<std::size_t>(i)];
        const int taps = across.TapsOf(i);
        // Move the run left where its padded end would pass the row's end.
        const int first = std::min(across.FirstOf(i), sourceWidth - g * 4);
        const int lead = across.FirstOf(i) - first;
        plan.first[static_cast<std::size_t>(i)] = first;
        const std::int16_t* w = across.WeightsOf(i);
        std::int16_t* out =
            plan.weights.data() + static_cast<std::ptrdiff_t>(plan.offset[static_cast<std::size_t>(i)]) * 16;
        for (int k = 0; k < g * 4; ++k) {
            const int t = k - lead;
            const std::int16_t weight = (t >= 0 && t < taps) ? w[t] : 0;
            // Group k / 4: taps 0 and 1 fill the low half's pairs, taps 2 and 3 the high half's.
            std::int16_t* group = out + (k / 4) * 16;
            const int pos = k % 4;
            const int half = pos / 2, lane = pos % 2;
            for (int c = 0; c < 4; ++c) group[half * 8 + c * 2 + lane] = weight;
        }
    }
    plan.usable = true;
    return plan;
}

#if defined(ORV_RESAMPLE_X86)

__attribute__((target("avx2"))) void AcrossRGBA8Vector(const std::uint8_t* src, std::int16_t* out,
                                                       const AcrossPlan& plan, int outputs) {
    // Pixels p0..p3 (RGBA) to r0 r1 g0 g1 b0 b1 a0 a1 | r2 r3 g2 g3 b2 b3 a2 a3.
    const __m128i order = _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m128i half = _mm_set1_epi32(1 << (kWeightBits - 6 - 1));
    const std::int16_t* weights = plan.weights.data();
    for (int i = 0; i < outputs; ++i) {
        const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(plan.first[static_cast<std::size_t>(i)]) * 4;
        const std::int16_t* w = weights + static_cast<std::ptrdiff_t>(plan.offset[static_cast<std::size_t>(i)]) * 16;
        const int g = plan.groups[static_cast<std::size_t>(i)];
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

namespace {

__attribute__((target("avx2"))) void DownAvx2(const std::int16_t* const* rows, const std::int16_t* w, int n,
                                              std::uint8_t* out, std::size_t count) {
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
        out[x] = static_cast<std::uint8_t>(std::clamp(acc >> shift, 0, 255));
    }
}

}  // namespace

bool DownNarrowVector(const std::int16_t* const* rows, const std::int16_t* w, int n, std::uint8_t* out,
                      std::size_t count) {
    if (!HaveAvx2()) return false;
    DownAvx2(rows, w, n, out, count);
    return true;
}

#else

void AcrossRGBA8Vector(const std::uint8_t*, std::int16_t*, const AcrossPlan&, int) {}
bool DownNarrowVector(const std::int16_t* const*, const std::int16_t*, int, std::uint8_t*, std::size_t) {
    return false;
}

#endif

}  // namespace orv::kit::resample_detail
