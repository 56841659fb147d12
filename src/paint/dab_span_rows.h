// The composite of the fast row (CompositeSpan) written once against simd::Ops, a whole
// register of pixels a step (kLanes / 4: two with 128 bits, four with 256). Include after the
// file's one ops_*.h; each level's file defines its entry point from CompositeSpanOfLevel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/simd/lanes.h"
#include "paint/mix_modes.h"

namespace orv::dab::span_rows {
namespace {

using simd::Ops;
using V = Ops::V;
constexpr int kPixels = Ops::kLanes / 4;

// The coverage of a register's pixels (each 0..0xFFFF in a 32-bit value) in all four lanes
// of its pixel.
inline V CoverageOf(const std::uint32_t* cov) {
#if ORV_SIMD_TARGET == ORV_SIMD_AVX2
    return Ops::FirstOfEachPixel(_mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cov))));
#elif ORV_SIMD_TARGET == ORV_SIMD_SSE2
    const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cov));
    return Ops::FirstOfEachPixel(_mm_unpacklo_epi32(pair, _mm_setzero_si128()));
#else
    return Ops::Each([&](int i) { return cov[i / 4]; });
#endif
}

// Whether every lane of a mask is set.
inline bool AllSet(V mask) {
#if ORV_SIMD_TARGET == ORV_SIMD_AVX2
    return _mm256_movemask_epi8(mask) == -1;
#elif ORV_SIMD_TARGET == ORV_SIMD_SSE2
    return _mm_movemask_epi8(mask) == 0xFFFF;
#else
    for (int i = 0; i < Ops::kLanes; ++i)
        if (mask.lane[i] != 0xFFFF) return false;
    return true;
#endif
}

// ((x1 * y1) >> 8) + ((x2 * y2) >> 8)) >> 8 on 16-bit lanes, exactly: with each product split
// into its high and low 16 bits, it is H1 + H2 + (((L1 >> 8) + (L2 >> 8)) >> 8). The callers'
// weights sum to at most 0x10000, so the result fits in 16 bits.
inline V WeightedSum16(V x1, V y1, V x2, V y2) {
    const V high = Ops::Add(Ops::MulHi(x1, y1), Ops::MulHi(x2, y2));
    const V low = Ops::Add(Ops::Shr<8>(Ops::MulLo(x1, y1)), Ops::Shr<8>(Ops::MulLo(x2, y2)));
    return Ops::Add(high, Ops::Shr<8>(low));
}

// The span a register at a time, its last few pixels through a register padded with
// uncovered pixels. TintDestination and Composite with their branches as lane selects; a
// register of opaque destinations (the common case: painting on an opaque layer) skips the
// tint, which leaves such pixels as they are.
//
// kHoles: coverage with holes (grit) jumps between none and full from pixel to pixel, which
// would mispredict the shortcuts for empty and fully covered registers; there a register with
// no partial coverage is one select between the destination and the source instead.
template <bool kHoles>
void CompositeSpanRows(const std::uint32_t* cov, std::uint16_t* p, int count, const MixPixel& S, bool erase,
                       bool alphaLock) {
    std::uint16_t source[Ops::kLanes];
    for (int i = 0; i < Ops::kLanes; i += 4) {
        source[i] = static_cast<std::uint16_t>(S.R);
        source[i + 1] = static_cast<std::uint16_t>(S.G);
        source[i + 2] = static_cast<std::uint16_t>(S.B);
        source[i + 3] = static_cast<std::uint16_t>(S.A);
    }
    const V s = Ops::Load(source);
    const V ones = simd::Full(), zero = simd::Zero(), one = Ops::Splat(1);
    const V alphaLane = Ops::AlphaLanes();
    const V written = erase ? alphaLane : alphaLock ? simd::Not(alphaLane) : ones;
    const bool writesAll = !erase && !alphaLock;
    // One register of pixels; inlined by force: called out of line, it gave a soft dab a
    // fifth more instructions.
    auto step = [&](const std::uint32_t* cv, std::uint16_t* px) __attribute__((always_inline)) {
        const V a = CoverageOf(cv);
        const V none = Ops::Eq(a, zero), full = Ops::Eq(a, ones);
        if constexpr (kHoles) {
            if (AllSet(Ops::Or(none, full))) {
                // Rewriting an uncovered pixel with its own value leaves it as it was.
                Ops::Store(px, simd::Select(Ops::AndNot(none, written), s, Ops::Load(px)));
                return;
            }
        } else {
            if (AllSet(none)) return;
            if (writesAll && AllSet(full)) {
                Ops::Store(px, s);
                return;
            }
        }
        const V d = Ops::Load(px);
        const V da = Ops::AlphaOfEachPixel(d);
        const V opaque = Ops::Eq(da, ones);
        V dt = d;
        if (!AllSet(opaque)) {
            // Tint: w = min(0xFFFF, 3 * (((0xFFFF - D.A) * a) >> 16)), by saturating adds.
            const V h = Ops::MulHi(Ops::Sub(ones, da), a);
            const V w = Ops::AddSat(Ops::AddSat(h, h), h);
            dt = WeightedSum16(Ops::Sub(ones, w), d, w, s);
            dt = simd::Select(Ops::Eq(da, zero), s, dt);
            dt = simd::Select(Ops::Or(opaque, alphaLane), d, dt);
        }
        // Composite: (M a + (0x10000 - a) D) in 65536ths, + 1 limited to 0xFFFF in colour;
        // at full coverage M. A lane with a = 0 is not written, so its weight may wrap.
        const V sum = WeightedSum16(s, a, Ops::Sub(zero, a), dt);
        V out = simd::Select(alphaLane, sum, Ops::AddSat(sum, one));
        out = simd::Select(full, s, out);
        Ops::Store(px, simd::Select(Ops::AndNot(none, written), out, d));
    };
    int k = 0;
    for (; k + kPixels <= count; k += kPixels) step(cov + k, p + static_cast<std::ptrdiff_t>(k) * 4);
    const int rest = count - k;
    if (rest > 0) {
        std::uint32_t cv[kPixels] = {};
        std::uint16_t px[Ops::kLanes] = {};
        std::uint16_t* last = p + static_cast<std::ptrdiff_t>(k) * 4;
#if ORV_SIMD_TARGET == ORV_SIMD_AVX2
        // Masked loads and stores, which touch nothing past the span.
        const __m128i inSpan32 = _mm_cmpgt_epi32(_mm_set1_epi32(rest), _mm_setr_epi32(0, 1, 2, 3));
        const __m256i inSpan64 = _mm256_cvtepi32_epi64(inSpan32);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cv),
                         _mm_maskload_epi32(reinterpret_cast<const int*>(cov + k), inSpan32));
        Ops::Store(px, _mm256_maskload_epi64(reinterpret_cast<const long long*>(last), inSpan64));
        step(cv, px);
        _mm256_maskstore_epi64(reinterpret_cast<long long*>(last), inSpan64, Ops::Load(px));
#else
        for (int i = 0; i < rest; ++i) cv[i] = cov[k + i];
        for (int i = 0; i < rest * 4; ++i) px[i] = last[i];
        step(cv, px);
        for (int i = 0; i < rest * 4; ++i) last[i] = px[i];
#endif
    }
}

// CompositeSpan as a level builds it.
inline void CompositeSpanOfLevel(const std::uint32_t* cov, std::uint16_t* p, int count, const MixPixel& S, bool erase,
                                 bool alphaLock, bool holes) {
    if (holes)
        CompositeSpanRows<true>(cov, p, count, S, erase, alphaLock);
    else
        CompositeSpanRows<false>(cov, p, count, S, erase, alphaLock);
}

}  // namespace
}  // namespace orv::dab::span_rows
