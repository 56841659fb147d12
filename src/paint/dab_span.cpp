#include "paint/dab_span.h"

#include <immintrin.h>

#include "paint/dab_pixel.h"

namespace orv::dab {

namespace {

DabPaths gPaths = DabPaths::FastVector;

void CompositeSpanScalar(const std::uint32_t* cov, std::uint16_t* p, int count, const MixPixel& S, bool erase,
                         bool alphaLock) {
    const MixResult M{S.R, S.G, S.B, S.A};
    for (int k = 0; k < count; ++k, p += 4) {
        const std::uint32_t a = cov[k];
        if (a == 0) continue;
        const MixPixel D = TintDestination(MixPixel{p[0], p[1], p[2], p[3]}, S, a);
        const MixPixel o = Composite(M, D, a);
        if (erase) {
            p[3] = static_cast<std::uint16_t>(o.A);
            continue;
        }
        p[0] = static_cast<std::uint16_t>(o.R);
        p[1] = static_cast<std::uint16_t>(o.G);
        p[2] = static_cast<std::uint16_t>(o.B);
        if (!alphaLock) p[3] = static_cast<std::uint16_t>(o.A);
    }
}

// ((x1 * y1) >> 8) + ((x2 * y2) >> 8)) >> 8 on 16-bit lanes, exactly: with each product split
// into its high and low 16 bits, it is H1 + H2 + (((L1 >> 8) + (L2 >> 8)) >> 8). The callers'
// weights sum to at most 0x10000, so the result fits in 16 bits.
__attribute__((target("sse4.1"))) inline __m128i WeightedSum16(__m128i x1, __m128i y1, __m128i x2, __m128i y2) {
    const __m128i high = _mm_add_epi16(_mm_mulhi_epu16(x1, y1), _mm_mulhi_epu16(x2, y2));
    const __m128i low = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(x1, y1), 8), _mm_srli_epi16(_mm_mullo_epi16(x2, y2), 8));
    return _mm_add_epi16(high, _mm_srli_epi16(low, 8));
}

// Two pixels at a time, each channel in a 16-bit lane: the tint and the composite of
// TintDestination and Composite with the branches turned into lane selects. (Wider
// registers were slower on the machines we measured: the rows are short.)
__attribute__((target("sse4.1"))) void CompositeSpanSse41(const std::uint32_t* cov, std::uint16_t* p, int count,
                                                          const MixPixel& S, bool erase, bool alphaLock) {
    const auto c = [](std::uint32_t v) { return static_cast<short>(static_cast<std::uint16_t>(v)); };
    const __m128i s = _mm_setr_epi16(c(S.R), c(S.G), c(S.B), c(S.A), c(S.R), c(S.G), c(S.B), c(S.A));
    const __m128i ones = _mm_set1_epi16(-1);  // 0xFFFF
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i written = erase ? alphaLane : alphaLock ? _mm_xor_si128(alphaLane, ones) : ones;
    const bool writesAll = !erase && !alphaLock;
    int k = 0;
    for (; k + 2 <= count; k += 2) {
        const std::uint32_t c0 = cov[k], c1 = cov[k + 1];
        if ((c0 | c1) == 0) continue;
        std::uint16_t* px = p + static_cast<std::ptrdiff_t>(k) * 4;
        if (writesAll && c0 == 0xFFFF && c1 == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(px), s);
            continue;
        }
        __m128i a = _mm_shuffle_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cov + k)), _MM_SHUFFLE(1, 1, 0, 0));
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
        const __m128i da = _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, 0xFF), 0xFF);
        // Tint: w = min(0xFFFF, 3 * (((0xFFFF - D.A) * a) >> 16)), by saturating adds.
        const __m128i h = _mm_mulhi_epu16(_mm_sub_epi16(ones, da), a);
        const __m128i w = _mm_adds_epu16(_mm_adds_epu16(h, h), h);
        __m128i dt = WeightedSum16(_mm_sub_epi16(ones, w), d, w, s);
        dt = _mm_blendv_epi8(dt, s, _mm_cmpeq_epi16(da, zero));
        dt = _mm_blendv_epi8(dt, d, _mm_or_si128(_mm_cmpeq_epi16(da, ones), alphaLane));
        // Composite: (M a + (0x10000 - a) D) in 65536ths, + 1 limited to 0xFFFF in colour;
        // at full coverage M. A lane with a = 0 is not written, so its weight may wrap.
        const __m128i sum = WeightedSum16(s, a, _mm_sub_epi16(zero, a), dt);
        __m128i out = _mm_blendv_epi8(_mm_adds_epu16(sum, one), sum, alphaLane);
        out = _mm_blendv_epi8(out, s, _mm_cmpeq_epi16(a, ones));
        const __m128i covered = _mm_andnot_si128(_mm_cmpeq_epi16(a, zero), written);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_blendv_epi8(d, out, covered));
    }
    CompositeSpanScalar(cov + k, p + static_cast<std::ptrdiff_t>(k) * 4, count - k, S, erase, alphaLock);
}

bool HasSse41() {
    static const bool has = __builtin_cpu_supports("sse4.1");
    return has;
}

}  // namespace

void CompositeSpan(const std::uint32_t* cov, std::uint16_t* pixels, int count, const MixPixel& S, bool erase,
                   bool alphaLock) {
    if (gPaths == DabPaths::FastVector && HasSse41())
        CompositeSpanSse41(cov, pixels, count, S, erase, alphaLock);
    else
        CompositeSpanScalar(cov, pixels, count, S, erase, alphaLock);
}

void SetDabPaths(DabPaths paths) { gPaths = paths; }
DabPaths CurrentDabPaths() { return gPaths; }

}  // namespace orv::dab
