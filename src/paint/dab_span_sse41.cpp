// The fast rows of a dab built for SSE4.1 (this file alone is compiled with -msse4.1), two
// pixels at a time in 16-bit lanes. It calls nothing outside itself but the scalar rows.
#if defined(__SSE4_1__)
#  include <smmintrin.h>
#  include <tmmintrin.h>

#  include "paint/dab_span.h"

namespace orv::dab::span_builds {

namespace {

// ((x1 * y1) >> 8) + ((x2 * y2) >> 8)) >> 8 on 16-bit lanes, exactly: with each product split
// into its high and low 16 bits, it is H1 + H2 + (((L1 >> 8) + (L2 >> 8)) >> 8). The callers'
// weights sum to at most 0x10000, so the result fits in 16 bits.
inline __m128i WeightedSum16(__m128i x1, __m128i y1, __m128i x2, __m128i y2) {
    const __m128i high = _mm_add_epi16(_mm_mulhi_epu16(x1, y1), _mm_mulhi_epu16(x2, y2));
    const __m128i low =
        _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(x1, y1), 8), _mm_srli_epi16(_mm_mullo_epi16(x2, y2), 8));
    return _mm_add_epi16(high, _mm_srli_epi16(low, 8));
}

// The coverage of two pixels (each 0..0xFFFF) in all four lanes of its pixel.
inline __m128i SpreadCoverage(const std::uint32_t* cov) {
    const __m128i lowHalves = _mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5);
    return _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cov)), lowHalves);
}

// Two pixels at a time, each channel in a 16-bit lane: the tint and the composite of
// TintDestination and Composite with the branches turned into lane selects.
//
// kHoles: coverage with holes (grit) jumps between none and full from pixel to pixel, which
// would mispredict the shortcuts for empty and fully covered pairs; there a pair with neither
// partial coverage is one select between the destination and the source instead.
// Kept out of line: both forms inlined into one entry point run a tenth slower.
template <bool kHoles>
[[gnu::noinline]] void CompositeSpanOf(const std::uint32_t* cov, std::uint16_t* p, int count, const MixPixel& S,
                                       bool erase, bool alphaLock) {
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
        std::uint16_t* px = p + static_cast<std::ptrdiff_t>(k) * 4;
        if constexpr (!kHoles) {
            const std::uint32_t c0 = cov[k], c1 = cov[k + 1];
            if ((c0 | c1) == 0) continue;
            if (writesAll && c0 == 0xFFFF && c1 == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(px), s);
                continue;
            }
        }
        const __m128i a = SpreadCoverage(cov + k);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
        if constexpr (kHoles) {
            // Rewriting an uncovered pixel with its own value leaves it as it was.
            const __m128i none = _mm_cmpeq_epi16(a, zero);
            if (_mm_movemask_epi8(_mm_or_si128(none, _mm_cmpeq_epi16(a, ones))) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(px),
                                 _mm_blendv_epi8(d, s, _mm_andnot_si128(none, written)));
                continue;
            }
        }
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
    CompositeSpanScalar(cov + k, p + static_cast<std::ptrdiff_t>(k) * 4, count - k, S, erase, alphaLock, false);
}

// (x1 * m1 + x2 * m2) >> 8 on 16-bit lanes for weights m1 + m2 = 256, exactly: each x split
// into its high and low bytes keeps every product and sum within 16 bits.
inline __m128i Weighted256(__m128i x1, __m128i m1, __m128i x2, __m128i m2) {
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    const __m128i high =
        _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(x1, 8), m1), _mm_mullo_epi16(_mm_srli_epi16(x2, 8), m2));
    const __m128i low =
        _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(x1, lowByte), m1), _mm_mullo_epi16(_mm_and_si128(x2, lowByte), m2));
    return _mm_add_epi16(high, _mm_srli_epi16(low, 8));
}

// The blend path's settings as lanes, and one pair of pixels of it, as BlendSpanScalar.
struct BlendLanes {
    __m128i ones, one, zero, alphaLane, written, primaryInverse, primaryStrength, Q, strength, inverse;
    bool imageBrush, primary, erase, remix;
};

// px, bx: two pixels of the target and of the carried colours; cv: their coverage.
inline void BlendPair(const BlendLanes& l, const std::uint32_t* cv, std::uint16_t* px, std::uint16_t* bx) {
    __m128i a = SpreadCoverage(cv);
    const __m128i covered = _mm_xor_si128(_mm_cmpeq_epi16(a, l.zero), l.ones);  // before image brush mode
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bx));
    __m128i S = old;
    if (l.imageBrush) {
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(S, 0xFF), 0xFF);
        const __m128i partial = _mm_xor_si128(_mm_cmpeq_epi16(sa, l.ones), l.ones);
        __m128i shaped = _mm_mulhi_epu16(a, sa);
        shaped = _mm_max_epu16(shaped, l.one);  // never 0 once covered
        a = _mm_blendv_epi8(a, shaped, partial);
        S = _mm_or_si128(S, _mm_and_si128(l.alphaLane, partial));
    }
    if (l.primary) S = Weighted256(S, l.primaryInverse, l.Q, l.primaryStrength);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m128i da = _mm_shufflehi_epi16(_mm_shufflelo_epi16(d, 0xFF), 0xFF);
    const __m128i h = _mm_mulhi_epu16(_mm_sub_epi16(l.ones, da), a);
    const __m128i w = _mm_adds_epu16(_mm_adds_epu16(h, h), h);
    __m128i dt = WeightedSum16(_mm_sub_epi16(l.ones, w), d, w, S);
    dt = _mm_blendv_epi8(dt, S, _mm_cmpeq_epi16(da, l.zero));
    dt = _mm_blendv_epi8(dt, d, _mm_or_si128(_mm_cmpeq_epi16(da, l.ones), l.alphaLane));
    if (l.erase) S = _mm_andnot_si128(l.alphaLane, S);
    // At full coverage the composite is the source itself; the centres of most tips are.
    const __m128i full = _mm_cmpeq_epi16(a, l.ones);
    __m128i out = S;
    if (_mm_movemask_epi8(full) != 0xFFFF) {
        const __m128i sum = WeightedSum16(S, a, _mm_sub_epi16(l.zero, a), dt);
        out = _mm_blendv_epi8(_mm_adds_epu16(sum, l.one), sum, l.alphaLane);
        out = _mm_blendv_epi8(out, S, full);
    }
    if (l.remix) {
        const __m128i taken = Weighted256(dt, l.inverse, S, l.strength);
        const __m128i carriedNew = _mm_blendv_epi8(_mm_adds_epu16(taken, l.one), taken, l.alphaLane);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bx), _mm_blendv_epi8(old, carriedNew, covered));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_blendv_epi8(d, out, _mm_and_si128(covered, l.written)));
}

}  // namespace

void CompositeSpanSse41(const std::uint32_t* cov, std::uint16_t* p, int count, const MixPixel& S, bool erase,
                        bool alphaLock, bool holes) {
    if (holes)
        CompositeSpanOf<true>(cov, p, count, S, erase, alphaLock);
    else
        CompositeSpanOf<false>(cov, p, count, S, erase, alphaLock);
}

// The blend path two pixels at a time in 16-bit lanes, as BlendSpanScalar. Needs weights that
// sum to 256 (strengths within 0..256), which the caller checks.
void BlendSpanSse41(const std::uint32_t* cov, std::uint16_t* p, std::uint16_t* carried, int count,
                    const BlendSpanSettings& s) {
    const auto c = [](std::int64_t v) { return static_cast<short>(static_cast<std::uint16_t>(v)); };
    BlendLanes l;
    l.ones = _mm_set1_epi16(-1);
    l.one = _mm_set1_epi16(1);
    l.zero = _mm_setzero_si128();
    l.alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    l.written = s.erase ? l.alphaLane : s.alphaLock ? _mm_xor_si128(l.alphaLane, l.ones) : l.ones;
    l.primaryInverse = _mm_set1_epi16(c(s.primaryInverse));
    l.primaryStrength = _mm_set1_epi16(c(s.primaryStrength));
    // Q itself, from the products P = strength * Q (strength > 0 whenever they are used).
    const int q = s.primaryStrength > 0 ? s.primaryStrength : 1;
    l.Q = _mm_setr_epi16(c(s.P[0] / q), c(s.P[1] / q), c(s.P[2] / q), c(s.P[3] / q), c(s.P[0] / q), c(s.P[1] / q),
                         c(s.P[2] / q), c(s.P[3] / q));
    l.strength = _mm_set1_epi16(c(s.blendStrength));
    l.inverse = _mm_set1_epi16(c(s.blendInverse));
    l.imageBrush = s.imageBrush;
    l.primary = s.primaryStrength != 0;
    l.erase = s.erase;
    l.remix = s.remix;
    int k = 0;
    for (; k + 2 <= count; k += 2) {
        if ((cov[k] | cov[k + 1]) == 0) continue;
        BlendPair(l, cov + k, p + static_cast<std::ptrdiff_t>(k) * 4, carried + static_cast<std::ptrdiff_t>(k) * 4);
    }
    if (k < count && cov[k] != 0) {
        // The odd last pixel as a pair with an uncovered second, which is neither written
        // nor remixed.
        const std::uint32_t cv[2] = {cov[k], 0};
        std::uint16_t px[8] = {}, bx[8] = {};
        std::uint16_t* pk = p + static_cast<std::ptrdiff_t>(k) * 4;
        std::uint16_t* bk = carried + static_cast<std::ptrdiff_t>(k) * 4;
        for (int ch = 0; ch < 4; ++ch) {
            px[ch] = pk[ch];
            bx[ch] = bk[ch];
        }
        BlendPair(l, cv, px, bx);
        for (int ch = 0; ch < 4; ++ch) {
            pk[ch] = px[ch];
            bk[ch] = bx[ch];
        }
    }
}

}  // namespace orv::dab::span_builds
#endif
