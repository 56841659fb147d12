// Vector span loops for the kinds whose colour rule needs no division, no floating point and
// no lightness: they work on the RGBA64 pixels as they lie, one 16-bit lane per channel, with
// the pixel's alphas broadcast across its four lanes. Every product of two 16-bit values that
// the arithmetic shifts right by 8 twice is split into its high and low halves, which gives the
// same truncations exactly: ((p >> 8) + (q >> 8)) >> 8 = hi(p) + hi(q) + ((lo(p) >> 8) +
// (lo(q) >> 8)) >> 8. The compositor checks these loops against the one-pixel arithmetic.
//
// Everything here has internal linkage: the header is compiled once per instruction set, by
// files that include nothing else of the engine.
#pragma once

#include <cstdint>

#include "layers/blend_vector_api.h"

namespace orv::blend_vector {
namespace {

// ---- the operations, once per instruction set ------------------------------------------------

#if defined(ORV_BLEND_VECTOR_AVX2)
struct Ops {
    using V = __m256i;
    static constexpr int kPixels = 4;
    static V Load(const std::uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
    static void Store(std::uint16_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V Splat(std::uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V AddSat(V a, V b) { return _mm256_adds_epu16(a, b); }
    static V SubSat(V a, V b) { return _mm256_subs_epu16(a, b); }
    static V MulHi(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    static V MulLo(V a, V b) { return _mm256_mullo_epi16(a, b); }
    template <int N> static V Shr(V a) { return _mm256_srli_epi16(a, N); }
    template <int N> static V Shl(V a) { return _mm256_slli_epi16(a, N); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V AndNot(V mask, V b) { return _mm256_andnot_si256(mask, b); }
    static V Eq(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
    static V GtSigned(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
    static V AlphaOfEachPixel(V a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
    static V AlphaLanes() { return _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull)); }
};
#else
struct Ops {
    using V = __m128i;
    static constexpr int kPixels = 2;
    static V Load(const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void Store(std::uint16_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V Splat(std::uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static V Add(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
    static V AddSat(V a, V b) { return _mm_adds_epu16(a, b); }
    static V SubSat(V a, V b) { return _mm_subs_epu16(a, b); }
    static V MulHi(V a, V b) { return _mm_mulhi_epu16(a, b); }
    static V MulLo(V a, V b) { return _mm_mullo_epi16(a, b); }
    template <int N> static V Shr(V a) { return _mm_srli_epi16(a, N); }
    template <int N> static V Shl(V a) { return _mm_slli_epi16(a, N); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V AndNot(V mask, V b) { return _mm_andnot_si128(mask, b); }
    static V Eq(V a, V b) { return _mm_cmpeq_epi16(a, b); }
    static V GtSigned(V a, V b) { return _mm_cmpgt_epi16(a, b); }
    static V AlphaOfEachPixel(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
    static V AlphaLanes() { return _mm_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull)); }
};
#endif

using V = Ops::V;

inline V Full() { return Ops::Splat(0xFFFF); }
inline V Not(V a) { return Ops::Sub(Full(), a); }
inline V Select(V mask, V yes, V no) { return Ops::Or(Ops::And(mask, yes), Ops::AndNot(mask, no)); }
inline V Zero() { return Ops::Splat(0); }
// Unsigned comparison through the sign flip.
inline V Less(V a, V b) { return Ops::GtSigned(Ops::Sub(b, Ops::Splat(0x8000)), Ops::Sub(a, Ops::Splat(0x8000))); }
inline V Min(V a, V b) { return Ops::Sub(a, Ops::SubSat(a, b)); }
inline V Max(V a, V b) { return Ops::Add(b, Ops::SubSat(a, b)); }

// (((t * s) >> 8) + ((u * d) >> 8)) >> 8, the shared mix.
inline V Mix(V t, V s, V u, V d) {
    const V carry = Ops::Shr<8>(Ops::Add(Ops::Shr<8>(Ops::MulLo(t, s)), Ops::Shr<8>(Ops::MulLo(u, d))));
    return Ops::Add(Ops::Add(Ops::MulHi(t, s), Ops::MulHi(u, d)), carry);
}
// (x * y) >> 15 where the result fits 16 bits.
inline V Product15(V x, V y) { return Ops::Or(Ops::Shl<1>(Ops::MulHi(x, y)), Ops::Shr<15>(Ops::MulLo(x, y))); }

template <int Kind>
inline V ColourRule(V s, V b) {
    if constexpr (Kind == 1) return Ops::MulHi(s, b);
    if constexpr (Kind == 2) return Not(Ops::MulHi(Not(s), Not(b)));
    if constexpr (Kind == 3) return Min(s, b);
    if constexpr (Kind == 4) return Max(s, b);
    if constexpr (Kind == 5) return Ops::Or(Ops::SubSat(s, b), Ops::SubSat(b, s));
    if constexpr (Kind == 6) {
        // 0xFFFF - |0xFFFF - S - B|: S + B up to 0xFFFF, else 0xFFFF - (S + B - 0xFFFF).
        const V over = Ops::SubSat(s, Not(b));
        return Select(Ops::Eq(over, Zero()), Ops::Add(s, b), Not(over));
    }
    if constexpr (Kind == 7) return Ops::Sub(Ops::Add(s, b), Product15(s, b));  // exact modulo 2^16
    if constexpr (Kind == 8 || Kind == 9) {
        const V test = Kind == 8 ? b : s;
        const V low = Product15(s, b);
        const V high = Not(Product15(Not(s), Not(b)));
        return Select(Less(test, Ops::Splat(0x7FFF)), low, high);
    }
    if constexpr (Kind == 15) return Ops::AddSat(s, b);
    if constexpr (Kind == 16) return Ops::SubSat(s, Not(b));
    if constexpr (Kind == 19) return b;
    return s;
}

template <int Kind>
inline V ShapeAlpha(V a) {
    if constexpr (Kind == 20) return Not(a);
    if constexpr (Kind == 24) return Ops::AndNot(Ops::Eq(a, Zero()), Not(a));
    if constexpr (Kind == 33) return Ops::AndNot(Less(Ops::Splat(0x7F00), a), a);
    if constexpr (Kind == 34) return Zero();
    return a;
}

template <int Kind, bool FullOpacity, bool KeepAlpha>
int Run(const std::uint16_t* source, std::uint16_t* destination, int pixels, std::uint32_t opacity) {
    const V opacityScaled = Ops::Splat(static_cast<std::uint16_t>(opacity << 8));
    const V alphaLanes = Ops::AlphaLanes();
    int i = 0;
#pragma GCC unroll 4
    for (; i + Ops::kPixels <= pixels; i += Ops::kPixels) {
        V s = Ops::Load(source + i * 4);
        const V d = Ops::Load(destination + i * 4);
        const V sA = Ops::AlphaOfEachPixel(s);
        const V dA = Ops::AlphaOfEachPixel(d);
        // (sA * opacity) >> 8 as the high half of sA * (opacity << 8); 256 keeps sA.
        V a = FullOpacity ? sA : Ops::MulHi(sA, opacityScaled);
        a = ShapeAlpha<Kind>(a);
        if constexpr (Kind == 20) s = Full();
        const V ia = Not(a);
        const V h = Ops::MulHi(Not(dA), a);
        const V between = Mix(h, s, Not(h), d);
        const V backdrop = Select(Ops::Eq(dA, Zero()), s, Select(Ops::Eq(dA, Full()), d, between));
        const V x = ColourRule<Kind>(s, backdrop);
        const V y = Mix(ia, backdrop, a, x);
        const V alpha = KeepAlpha ? d : Ops::AddSat(dA, h);
        Ops::Store(destination + i * 4, Select(alphaLanes, alpha, y));
    }
    return i;
}

template <int Kind>
int RunKind(const VectorSpan& span) {
    const bool full = span.opacity == 256;
    if (span.keepAlpha)
        return full ? Run<Kind, true, true>(span.source, span.destination, span.pixels, span.opacity)
                    : Run<Kind, false, true>(span.source, span.destination, span.pixels, span.opacity);
    return full ? Run<Kind, true, false>(span.source, span.destination, span.pixels, span.opacity)
                : Run<Kind, false, false>(span.source, span.destination, span.pixels, span.opacity);
}

int Dispatch(const VectorSpan& span) {
    switch (span.kind) {
    case 0: return RunKind<0>(span);
    case 1: return RunKind<1>(span);
    case 2: return RunKind<2>(span);
    case 3: return RunKind<3>(span);
    case 4: return RunKind<4>(span);
    case 5: return RunKind<5>(span);
    case 6: return RunKind<6>(span);
    case 7: return RunKind<7>(span);
    case 8: return RunKind<8>(span);
    case 9: return RunKind<9>(span);
    case 15: return RunKind<15>(span);
    case 16: return RunKind<16>(span);
    case 19: return RunKind<19>(span);
    case 20: return RunKind<20>(span);
    case 24: return RunKind<24>(span);
    case 33: return RunKind<33>(span);
    case 34: return RunKind<34>(span);
    default: return 0;
    }
}

}  // namespace
}  // namespace orv::blend_vector
