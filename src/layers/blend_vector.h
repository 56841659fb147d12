// Vector span loops for the blend kinds: they work on the RGBA64 pixels as they lie, one
// 16-bit lane per channel, with the pixel's alphas broadcast across its four lanes. Every
// product of two 16-bit values that the arithmetic shifts right by 8 twice is split into its
// high and low halves, which gives the same truncations exactly: ((p >> 8) + (q >> 8)) >> 8 =
// hi(p) + hi(q) + ((lo(p) >> 8) + (lo(q) >> 8)) >> 8. The quotient kinds (AVX2 only) take a
// float guess made exact by one integer step. Each loop forms a pixel group's backdrop (and a
// quotient's guess) one group ahead of its colour rule and mix, so that the two chains
// overlap. The compositor checks these loops against the one-pixel arithmetic.
//
// Written once against Ops and compiled once per level, by blend_vector_{scalar,sse2,avx2}.cpp,
// each after its level's ops header; the quotient kinds and kinds 30 and 31 are AVX2 only,
// and the other levels leave them to the caller. Everything here has internal linkage, and
// calls nothing with outside linkage (kit/simd/kernel.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "kit/simd/lanes.h"
#include "layers/blend_kinds.h"
#include "layers/blend_vector_api.h"

namespace orv::blend_vector {
namespace {

using simd::Full;
using simd::Less;
using simd::Max;
using simd::Min;
using simd::Not;
using simd::Ops;
using simd::Select;
using simd::V;
using simd::Zero;

// Pixels per vector.
constexpr int kPixels = Ops::kLanes / 4;

// (((t * s) >> 8) + ((u * d) >> 8)) >> 8, the shared mix.
inline V Mix(V t, V s, V u, V d) {
    const V carry = Ops::Shr<8>(Ops::Add(Ops::Shr<8>(Ops::MulLo(t, s)), Ops::Shr<8>(Ops::MulLo(u, d))));
    return Ops::Add(Ops::Add(Ops::MulHi(t, s), Ops::MulHi(u, d)), carry);
}
// (R + G + B) / 3 of each pixel, broadcast over its lanes. The channels, made signed by taking
// 0x8000 off, are summed in pairs into 32 bits (the alpha lane weighted 0), the pairs added,
// the offset restored, and the sum divided by 3 exactly through 0xAAAAAAAB / 2^33.
inline V Lightness(V s) {
    const V centred = Ops::Sub(s, Ops::Splat(0x8000));
    const V pairs = Ops::MulAddPairs(centred, Ops::AndNot(Ops::AlphaLanes(), Ops::Splat(1)));
    const V sum = Ops::Add32(Ops::Add32(pairs, Ops::SwapPairs32(pairs)), Ops::Splat32(0x18000));
    return Ops::FirstOfEachPixel(Ops::Shr64<33>(Ops::MulEvenU32(sum, Ops::Splat32(0xAAAAAAABu))));
}

// (x * y) >> 15 where the result fits 16 bits.
inline V Product15(V x, V y) { return Ops::Or(Ops::Shl<1>(Ops::MulHi(x, y)), Ops::Shr<15>(Ops::MulLo(x, y))); }

// trunc(1.75 * v) = v + floor(3v / 4), the second the high half of v * 0xC000; it fits 16
// bits for v <= 0x8000.
inline V SevenQuarters(V v) { return Ops::Add(v, Ops::MulHi(v, Ops::Splat(0xC000))); }

// Lowers b by the source lightness's shortfall below 0x7FFF or raises it by its excess, each
// scaled by `Scaled` (the plain difference or seven quarters of it). One of the two is 0, so
// both steps are taken and nothing is chosen.
template <bool Scaled>
inline V TexturizeBy(V lightness, V b) {
    const V half = Ops::Splat(0x7FFF);
    V up = Ops::SubSat(lightness, half), down = Ops::SubSat(half, lightness);
    if constexpr (Scaled) {
        up = SevenQuarters(up);
        down = SevenQuarters(down);
    }
    return Ops::AddSat(Ops::SubSat(b, down), up);
}

// The source's lightness as an emboss over the colour d below.
inline V Emboss(V s, V d) { return TexturizeBy<true>(Lightness(s), d); }

#if ORV_SIMD_TARGET == ORV_SIMD_AVX2
// The quotient kinds. Each quotient n / d, held to 0xFFFF, comes from a single-precision guess
// q0 = trunc(n * R), R an approximate reciprocal of d made a little too large, so that q0 is
// the floor or one more; one comparison of q0 * d with n, in 16-bit halves, then makes it
// exact. The guess decides nothing but which of the two it is, so the result is the same on
// every CPU, however its reciprocal approximation falls.
//
// Why q0 is the floor or one more: rcp_ps is within a relative 1.5 * 2^-12 of 1 / d (e below;
// the instruction set promises this bound). One Newton step R = r0 * (C - d * r0) with
// C = 2 + 2^-18 gives R * d = (1 + 2^-18 (1 + e) - e^2 - t (1 + e)^2)(1 + u)(1 + v), t, u, v
// the roundings of its three operations. With the guess's own one or two roundings (n * R, or
// (n * r0) * (C - d * r0) in the same number of steps), each at most 2^-23 relative under any
// rounding mode, the guess over n / d less 1 lies within [51, 75] * 2^-24:
// the guess is above the true quotient q, and below q + 0.29 wherever q < 65536, where
// trunc(guess) is then floor(q) or floor(q) + 1.

struct Floats {
    __m256 low, high;  // the low four and the high four 16-bit lanes of each 128-bit lane,
                       // the order that the packs restore
};

inline Floats FloatsOf(V v) {
    return {_mm256_cvtepi32_ps(_mm256_unpacklo_epi16(v, Zero())), _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(v, Zero()))};
}

// The guesses of n / (d * 2^-Shift), lane by lane, as above, for d >= 1. d enters as the
// mantissa of a float of exponent 23 - Shift, less that power of two: exact without a
// conversion.
template <int Shift, bool LateDivisor>
inline Floats Guesses(V d, Floats n) {
    static_assert(Shift == 0 || Shift == 16);
    const V exponent = Ops::Splat(Shift == 0 ? 0x4B00 : 0x4300);  // the high halves of 2^23, 2^7
    const __m256 power = _mm256_set1_ps(Shift == 0 ? 8388608.0f : 128.0f);
    const __m256 c = _mm256_set1_ps(2.0f + 0x1p-18f);
    const auto one = [&](V bits, __m256 nf) {
        const __m256 x = _mm256_sub_ps(_mm256_castsi256_ps(bits), power);
        const __m256 r0 = _mm256_rcp_ps(x);
        const __m256 step = _mm256_sub_ps(c, _mm256_mul_ps(x, r0));
        // The same two roundings either way; a divisor known late starts n * r0 alongside
        // the step in place of after it.
        return LateDivisor ? _mm256_mul_ps(_mm256_mul_ps(nf, r0), step) : _mm256_mul_ps(nf, _mm256_mul_ps(r0, step));
    };
    return {one(_mm256_unpacklo_epi16(d, exponent), n.low), one(_mm256_unpackhi_epi16(d, exponent), n.high)};
}

inline V NotAbove(V x, V y) { return Ops::Eq(_mm256_max_epu16(x, y), y); }  // x <= y, unsigned

// floor(n / d) held to 0xFFFF, for n = nHi * 65536 + nLo, from the guess g. Where n >= 65536 d,
// which is exactly where nHi >= d (so wherever d = 0), the result is 0xFFFF. Elsewhere
// q < 65536, so q0 = trunc(g), 65536 packed to 0xFFFF, is the floor or one more, so that
// q0 * d - n - 1 lies in [-65536, 65535) and its high half, pHi - nHi less the borrow
// [pLo <= nLo], is 0 exactly where q0 is one too many and 0xFFFF where it is right:
// q = q0 - 1 - that high half, which is q0 + nHi - pHi - [pLo > nLo]. FloatMask takes the
// 0xFFFF lanes from g >= 65536 and from d = 0 (whose guess was made with 1) in place of
// nHi >= d, as Glow runs faster so: where g >= 65536, q > 65535, and below it q < 65536.
// The guess is held to 65536 before it is converted, so that no conversion is out of range:
// with the divisor never 0 either, no lane raises a floating-point exception, which a host
// that unmasks them would take as a fault.
template <bool Scaled, bool FloatMask = false>
inline V Exact(Floats g, V d, V nHi, V nLo) {
    const __m256 cap = _mm256_set1_ps(65536.0f);
    V full;
    if constexpr (FloatMask) {
        full = Ops::Or(_mm256_packs_epi32(_mm256_castps_si256(_mm256_cmp_ps(g.low, cap, _CMP_NLT_UQ)),
                                          _mm256_castps_si256(_mm256_cmp_ps(g.high, cap, _CMP_NLT_UQ))),
                       Ops::Eq(d, Zero()));
    } else {
        full = NotAbove(d, nHi);
    }
    const V q0 = _mm256_packus_epi32(_mm256_cvttps_epi32(_mm256_min_ps(g.low, cap)),
                                     _mm256_cvttps_epi32(_mm256_min_ps(g.high, cap)));
    const V pHi = Ops::MulHi(q0, d), pLo = Ops::MulLo(q0, d);
    const V above = _mm256_min_epu16(Scaled ? pLo : Ops::SubSat(pLo, nLo), Ops::Splat(1));  // [pLo > nLo]
    return Ops::Or(Ops::Sub(Ops::Sub(Ops::Add(q0, nHi), pHi), above), full);
}

// The quotients of the kinds: Dodge x * 65536 / d, Burn 0xFFFF less that, Reflect and Glow
// x * x / d, each held to 0xFFFF and 0xFFFF for d = 0 (so, scaled, wherever x >= d). The span
// loops form the float guess a pixel group ahead of the rest.
template <BlendKind Kind>
inline V Dividend(V s, V b) {
    if constexpr (Kind == BlendKind::Burn) return Not(b);
    return Kind == BlendKind::Glow ? s : b;
}
template <BlendKind Kind>
inline V Divisor(V s, V b) {
    if constexpr (Kind == BlendKind::Burn) return s;
    return Kind == BlendKind::Glow ? Not(b) : Not(s);
}

// x * x is rounded as a float, one of the guess's two roundings. A zero divisor, whose lanes
// the result replaces by 0xFFFF, is guessed as 1.
template <BlendKind Kind>
inline Floats GuessOf(V s, V b) {
    const V d = _mm256_max_epu16(Divisor<Kind>(s, b), Ops::Splat(1));
    const Floats x = FloatsOf(Dividend<Kind>(s, b));
    if constexpr (Kind <= BlendKind::Burn) return Guesses<16, false>(d, x);
    return Guesses<0, Kind == BlendKind::Glow>(d, {_mm256_mul_ps(x.low, x.low), _mm256_mul_ps(x.high, x.high)});
}

template <BlendKind Kind>
inline V Quotient(V s, V b, Floats guess) {
    const V x = Dividend<Kind>(s, b), d = Divisor<Kind>(s, b);
    if constexpr (Kind <= BlendKind::Burn) {
        const V q = Exact<true>(guess, d, x, Zero());
        return Kind == BlendKind::Burn ? Not(q) : q;
    }
    return Exact<false, Kind == BlendKind::Glow>(guess, d, Ops::MulHi(x, x), Ops::MulLo(x, x));
}
template <BlendKind Kind>
inline V Quotient(V s, V b) {
    return Quotient<Kind>(s, b, GuessOf<Kind>(s, b));
}

using Guess = Floats;
inline constexpr bool kHasQuotients = true;
#else
struct Guess {};
template <BlendKind Kind>
inline Guess GuessOf(V, V) {
    return {};
}
template <BlendKind Kind>
inline V Quotient(V s, V, Guess) {
    return s;
}
inline constexpr bool kHasQuotients = false;
#endif

constexpr bool IsQuotient(BlendKind kind) { return kind >= BlendKind::Dodge && kind <= BlendKind::Glow; }

template <BlendKind Kind>
inline V ColourRule(V s, V b) {
    if constexpr (Kind == BlendKind::Texturize || Kind == BlendKind::Texturize2)
        return TexturizeBy<Kind == BlendKind::Texturize2>(Lightness(s), b);
    if constexpr (Kind == BlendKind::Multiply) return Ops::MulHi(s, b);
    if constexpr (Kind == BlendKind::Screen) return Not(Ops::MulHi(Not(s), Not(b)));
    if constexpr (Kind == BlendKind::Darken) return Min(s, b);
    if constexpr (Kind == BlendKind::Lighten) return Max(s, b);
    if constexpr (Kind == BlendKind::Difference) return Ops::Or(Ops::SubSat(s, b), Ops::SubSat(b, s));
    if constexpr (Kind == BlendKind::Negation) {
        // 0xFFFF - |0xFFFF - S - B|: S + B up to 0xFFFF, else 0xFFFF - (S + B - 0xFFFF).
        const V over = Ops::SubSat(s, Not(b));
        return Select(Ops::Eq(over, Zero()), Ops::Add(s, b), Not(over));
    }
    if constexpr (Kind == BlendKind::Exclusion) return Ops::Sub(Ops::Add(s, b), Product15(s, b));  // exact modulo 2^16
    if constexpr (Kind == BlendKind::Overlay || Kind == BlendKind::HardLight) {
        const V test = Kind == BlendKind::Overlay ? b : s;
        const V low = Product15(s, b);
        const V high = Not(Product15(Not(s), Not(b)));
        return Select(Less(test, Ops::Splat(0x7FFF)), low, high);
    }
    if constexpr (Kind == BlendKind::SoftLight) {
        // ((n - m) * B + m) >> 16: the high half, plus one where the low half and m carry.
        const V m = Ops::MulHi(s, b);
        const V n = Not(Ops::MulHi(Not(s), Not(b)));
        const V low = Ops::MulLo(Ops::Sub(n, m), b);
        const V carry = Less(Ops::Add(low, m), low);  // all ones where the sum wrapped
        return Ops::Sub(Ops::MulHi(Ops::Sub(n, m), b), carry);
    }
    if constexpr (Kind == BlendKind::Add) return Ops::AddSat(s, b);
    if constexpr (Kind == BlendKind::Subtract) return Ops::SubSat(s, Not(b));
    if constexpr (Kind == BlendKind::Texturize3) return b;
    return s;
}

// The alpha shaping of the kinds these loops cover: may replace the colour s (all four lanes;
// the alpha lane is not used) and the effective alpha a (broadcast over the pixel's lanes);
// d is the destination's colour.
template <BlendKind Kind>
inline void ShapeAlpha(V& s, V& a, V d) {
    const V none = Ops::Eq(a, Zero());
    if constexpr (Kind == BlendKind::AlphaFilter) {
        s = Full();
        a = Not(a);
    }
    if constexpr (Kind == BlendKind::AlphaBlackOutline) {
        const V fringe = Ops::AndNot(none, Less(a, Ops::Splat(0xFF00)));
        s = Ops::AndNot(fringe, s);
        a = Select(fringe, Full(), a);
    }
    if constexpr (Kind == BlendKind::AlphaOutlineTint1 || Kind == BlendKind::AlphaOutlineTint2) {
        const V above = Ops::Splat(Kind == BlendKind::AlphaOutlineTint1 ? 0x2FFF : 0x7FFF);
        a = Ops::AndNot(none, Select(Less(a, Ops::Splat(0x2FFF)), Not(a), above));
    }
    if constexpr (Kind == BlendKind::AlphaInvert) a = Ops::AndNot(none, Not(a));
    if constexpr (Kind == BlendKind::AlphaShader) {
        s = Select(none, s, a);
        a = Select(none, a, Full());
    }
    if constexpr (Kind == BlendKind::AlphaShaderColor || Kind == BlendKind::AlphaHighlightTexture2) {
        // Darken by twice the shortfall below half, or brighten by twice the excess (added
        // twice, saturating, as twice it may not fit 16 bits). One of the two is 0, so both
        // steps are taken. Kind 28 keeps the colour below half and lowers the alpha there
        // instead; at a = 0 that alpha is 0 already.
        const V shortfall = Ops::SubSat(Ops::Splat(0x7FFF), a);
        const V excess = Ops::SubSat(a, Ops::Splat(0x7FFF));
        const V darker = Kind == BlendKind::AlphaHighlightTexture2 ? s : Ops::SubSat(s, Ops::Shl<1>(shortfall));
        const V shaded = Ops::AddSat(Ops::AddSat(darker, excess), excess);
        if constexpr (Kind == BlendKind::AlphaHighlightTexture2) {
            s = Select(none, s, Emboss(shaded, d));
            a = Ops::Or(Ops::SubSat(a, Ops::Shl<1>(shortfall)), Ops::Eq(shortfall, Zero()));
        } else {
            s = Select(none, s, shaded);
            a = Select(none, a, Full());
        }
    }
    if constexpr (Kind == BlendKind::AlphaSmooth) {
        // a - 4 * (0x7FFF - a) is not negative exactly from a = 26214 on, where the product
        // still fits 16 bits.
        const V lowered =
            Ops::AndNot(Less(a, Ops::Splat(26214)), Ops::Sub(a, Ops::Shl<2>(Ops::Sub(Ops::Splat(0x7FFF), a))));
        a = Select(Less(a, Ops::Splat(0x7FFF)), lowered, Full());
    }
    if constexpr (Kind == BlendKind::AlphaOverlayOutline) {
        const V fringe = Ops::AndNot(none, Less(a, Ops::Splat(0xFF00)));
        s = Select(none, Full(), Select(fringe, d, s));
        a = Select(Ops::Or(none, fringe), Full(), a);
    }
    if constexpr (Kind == BlendKind::AlphaHighlight) a = Ops::AndNot(Less(Ops::Splat(0x7F00), a), a);
    if constexpr (Kind == BlendKind::LayerMask) a = Zero();
    if constexpr (Kind == BlendKind::LuminanceAlpha || Kind == BlendKind::LuminanceAlphaInvert) {
        const V lightness = Lightness(s);
        s = Kind == BlendKind::LuminanceAlpha ? Full() : Zero();
        a = Kind == BlendKind::LuminanceAlpha ? lightness : Not(lightness);
    }
}

// Kind 27 makes every alpha it keeps 0xFFFF and leaves 0 as 0, so the mixes fold: with a = 0
// the colour is the backdrop less one (saturating), with 0xFFFF it is the embossed colour
// less one, and the new alpha is 0xFFFE, or 0xFFFF over an opaque destination. Leaves for
// Back the embossed colour in s, the mask of a = 0 in a, the backdrop of those pixels in
// backdrop and the new alpha in alpha.
template <bool KeepAlpha, bool Opaque>
[[gnu::always_inline]] inline void Emboss27(V& s, V& a, V d, V dA, V& backdrop, V& alpha) {
    const V none = Ops::Eq(a, Zero());
    const V shortfall = Ops::SubSat(Ops::Splat(0x7FFF), a);
    const V excess = Ops::SubSat(a, Ops::Splat(0x7FFF));
    const V shaded = Ops::AddSat(Ops::AddSat(Ops::SubSat(s, Ops::Shl<1>(shortfall)), excess), excess);
    const V embossed = Emboss(shaded, d);
    if constexpr (Opaque) {
        backdrop = d;
        alpha = d;
    } else {
        // The backdrop under a = 0: the source over a transparent destination, the
        // destination over an opaque one, and (0xFFFF * d) >> 16 in between.
        const V opaque = Ops::Eq(dA, Full());
        backdrop = Select(Ops::Eq(dA, Zero()), s, Select(opaque, d, Ops::SubSat(d, Ops::Splat(1))));
        alpha = KeepAlpha ? d : Select(none, dA, Ops::Or(opaque, Ops::Splat(0xFFFE)));
    }
    s = embossed;
    a = none;
}

// The part of a pixel group's work up to the backdrop, done a group ahead. Opaque: every
// destination alpha is 0xFFFF (the view), so the backdrop is the destination and the alpha
// stays.
template <BlendKind Kind, bool FullOpacity, bool KeepAlpha, bool Opaque>
[[gnu::always_inline]] inline void FrontOf(const std::uint16_t* source, const std::uint16_t* destination,
                                           V opacityScaled, V& s, V& a, V& backdrop, V& alpha, Guess& guess) {
    s = Ops::Load(source);
    const V d = Ops::Load(destination);
    const V sA = Ops::AlphaOfEachPixel(s);
    const V dA = Ops::AlphaOfEachPixel(d);
    // (sA * opacity) >> 8 as the high half of sA * (opacity << 8); 256 keeps sA.
    a = FullOpacity ? sA : Ops::MulHi(sA, opacityScaled);
    if constexpr (Kind == BlendKind::AlphaShaderTexture2) {
        Emboss27<KeepAlpha, Opaque>(s, a, d, dA, backdrop, alpha);
        return;
    }
    ShapeAlpha<Kind>(s, a, d);
    if constexpr (Opaque) {
        backdrop = d;
        alpha = d;
    } else {
        const V h = Ops::MulHi(Not(dA), a);
        const V between = Mix(h, s, Not(h), d);
        backdrop = Select(Ops::Eq(dA, Zero()), s, Select(Ops::Eq(dA, Full()), d, between));
        alpha = KeepAlpha ? d : Ops::AddSat(dA, h);
    }
    if constexpr (IsQuotient(Kind)) guess = GuessOf<Kind>(s, backdrop);
}

template <BlendKind Kind>
[[gnu::always_inline]] inline void Back(V s, V a, V backdrop, V alpha, Guess guess, std::uint16_t* destination) {
    if constexpr (Kind == BlendKind::AlphaShaderTexture2) {  // a is the mask of the pixels left as they were
        Ops::Store(destination, Ops::JoinAlpha(alpha, Ops::SubSat(Select(a, backdrop, s), Ops::Splat(1))));
        return;
    }
    V x;
    if constexpr (IsQuotient(Kind))
        x = Quotient<Kind>(s, backdrop, guess);
    else
        x = ColourRule<Kind>(s, backdrop);
    Ops::Store(destination, Ops::JoinAlpha(alpha, Mix(Not(a), backdrop, a, x)));
}

template <BlendKind Kind, bool FullOpacity, bool KeepAlpha, bool Opaque>
int Run(const std::uint16_t* source, std::uint16_t* destination, int pixels, std::uint32_t opacity) {
    const V opacityScaled = Ops::Splat(static_cast<std::uint16_t>(opacity << 8));
    constexpr int n = kPixels;
    if (pixels < n) return 0;
    V s, a, backdrop, alpha;
    Guess guess{};
    FrontOf<Kind, FullOpacity, KeepAlpha, Opaque>(source, destination, opacityScaled, s, a, backdrop, alpha, guess);
    int i = 0;
    for (; i + 2 * n <= pixels; i += n) {
        if ((i & 7) == 0) {  // once per 64-byte line of each plane
            PrefetchAhead(source + i * 4, kPrefetchAhead);
            PrefetchAhead<true>(destination + i * 4, kPrefetchAhead);
        }
        V s1, a1, backdrop1, alpha1;
        Guess guess1{};
        FrontOf<Kind, FullOpacity, KeepAlpha, Opaque>(source + (i + n) * 4, destination + (i + n) * 4, opacityScaled,
                                                      s1, a1, backdrop1, alpha1, guess1);
        Back<Kind>(s, a, backdrop, alpha, guess, destination + i * 4);
        s = s1;
        a = a1;
        backdrop = backdrop1;
        alpha = alpha1;
        guess = guess1;
    }
    Back<Kind>(s, a, backdrop, alpha, guess, destination + i * 4);
    return i + n;
}

template <BlendKind Kind>
int RunKind(const VectorSpan& span) {
    const bool full = span.opacity == 256;
    if (span.opaqueDestination)
        return full ? Run<Kind, true, true, true>(span.source, span.destination, span.pixels, span.opacity)
                    : Run<Kind, false, true, true>(span.source, span.destination, span.pixels, span.opacity);
    if (span.keepAlpha)
        return full ? Run<Kind, true, true, false>(span.source, span.destination, span.pixels, span.opacity)
                    : Run<Kind, false, true, false>(span.source, span.destination, span.pixels, span.opacity);
    return full ? Run<Kind, true, false, false>(span.source, span.destination, span.pixels, span.opacity)
                : Run<Kind, false, false, false>(span.source, span.destination, span.pixels, span.opacity);
}

// The source pixels with each alpha scaled by the mask pixel's grey, (sA * ((R + G + B) / 3))
// >> 16, as a merge through a layer mask reads them; returns how many were done.
int MaskAlphas(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out) {
    int i = 0;
    for (; i + kPixels <= pixels; i += kPixels) {
        if ((i & 7) == 0) {
            PrefetchAhead(source + i * 4, kPrefetchAhead);
            PrefetchAhead(mask + i * 4, kPrefetchAhead);
        }
        const V s = Ops::Load(source + i * 4);
        const V alpha = Ops::MulHi(Ops::AlphaOfEachPixel(s), Lightness(Ops::Load(mask + i * 4)));
        Ops::Store(out + i * 4, Ops::JoinAlpha(alpha, s));
    }
    return i;
}

// Kinds 30 and 31, AVX2 only; elsewhere they are left to the caller.
#if ORV_SIMD_TARGET == ORV_SIMD_AVX2
#  include "layers/blend_vector_unclamped.h"
#else
template <BlendKind Kind>
int RunSmoothLumKind(const VectorSpan&) {
    return 0;
}
#endif

// The loop of each kind, or none (0 done) for a kind this level leaves to the caller.
template <BlendKind Kind>
int RunOfKind(const VectorSpan& span) {
    if constexpr (IsQuotient(Kind) && !kHasQuotients)
        return 0;
    else if constexpr (Kind == BlendKind::AlphaSmoothLum || Kind == BlendKind::AlphaSmoothLum2)
        return RunSmoothLumKind<Kind>(span);
    else
        return RunKind<Kind>(span);
}

// A plain array, as nothing here may call a library function built for this level alone.
struct KindRuns {
    int (*run[kBlendKindCount])(const VectorSpan&);
};
template <std::size_t... K>
constexpr KindRuns RunsOfKinds(std::index_sequence<K...>) {
    return {{&RunOfKind<static_cast<BlendKind>(K)>...}};
}
constexpr KindRuns kRuns = RunsOfKinds(std::make_index_sequence<kBlendKindCount>());

int Dispatch(const VectorSpan& span) {
    return span.kind >= 0 && span.kind < kBlendKindCount ? kRuns.run[span.kind](span) : 0;
}

}  // namespace
}  // namespace orv::blend_vector
