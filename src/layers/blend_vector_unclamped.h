// The AVX2 span loop of kinds 30 and 31, whose colour step is in double and whose brightened
// colour may reach 65537. Part of blend_vector.h: included there, inside its namespace, after
// the operations it builds on, and only in the AVX2 build.
//
// Two rewrites keep the loop in 16-bit lanes around the double step, both exact:
//  - Both ways of the colour step are one form, trunc(t * f + v): brightening takes
//    t = 0xFFFF - v (v with every bit flipped) and f = excess * F1; darkening takes t = v and
//    f = excess * F, as v - v * (-excess * F) = v + v * (excess * F) (negation is exact and
//    rounds symmetrically). For kind 30 both factors are excess * F1.
//  - Above half alpha the shaped alpha is 0xFFFF, so the pixel's colour is the mix
//    ((0xFFFF * c) >> 8) >> 8 = floor(c - c / 65536) alone, which is c - 1 held to 0..0xFFFF
//    for every c up to 65537: the one value that does not fit 16 bits is finished at once, in
//    32 bits, and every other step sees colours of 16 bits as in the other kinds.
// The alpha lane goes through the double step with the colour (a lane of four) and is dropped.
#pragma once

template <int Kind>
struct SmoothLum {
    // The darkening factor per unit of shortfall; brightening always uses 1/32767.
    static constexpr double kBright = 1.0 / 32767.0;
    static constexpr double kDark = Kind == 30 ? 1.0 / 32767.0 : 1.0 / 65535.0;

    // excess * factor for each of the four pixels, in pixel order, from the effective alpha
    // broadcast over each pixel's lanes. excess = a - 0x7FFF is exact in 32 bits and in double.
    static __m256d Factors(V a) {
        const V alpha = _mm256_permutevar8x32_epi32(_mm256_srli_epi64(a, 48), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
        const __m128i excess = _mm_sub_epi32(_mm256_castsi256_si128(alpha), _mm_set1_epi32(0x7FFF));
        const __m256d e = _mm256_cvtepi32_pd(excess);
        const __m256d bright = _mm256_set1_pd(kBright);
        if constexpr (Kind == 30) return _mm256_mul_pd(e, bright);
        // The factor by the sign of the excess: at excess 0 either gives a product of 0.
        return _mm256_mul_pd(e, _mm256_blendv_pd(bright, _mm256_set1_pd(kDark), e));
    }

    // trunc(t * f + v) for one pixel: v and t as four 32-bit lanes, f broadcast.
    static __m128i Channels(__m128i v, __m128i t, __m256d f) {
        return _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(t), f), _mm256_cvtepi32_pd(v)));
    }

    // The colour step of four pixels; up marks the pixels above half alpha, whose result is the
    // finished colour c - 1 held to 0..0xFFFF.
    static V Colour(V s, V a, V up) {
        const __m256d f = Factors(a);
        const V t = _mm256_xor_si256(s, up);
        // Pixels 0 and 2, and 1 and 3, as 32-bit lanes: packus_epi32 restores the order.
        const V v02 = _mm256_unpacklo_epi16(s, Zero()), v13 = _mm256_unpackhi_epi16(s, Zero());
        const V t02 = _mm256_unpacklo_epi16(t, Zero()), t13 = _mm256_unpackhi_epi16(t, Zero());
        const __m128i c0 = Channels(_mm256_castsi256_si128(v02), _mm256_castsi256_si128(t02), _mm256_permute4x64_pd(f, 0x00));
        const __m128i c1 = Channels(_mm256_castsi256_si128(v13), _mm256_castsi256_si128(t13), _mm256_permute4x64_pd(f, 0x55));
        const __m128i c2 = Channels(_mm256_extracti128_si256(v02, 1), _mm256_extracti128_si256(t02, 1), _mm256_permute4x64_pd(f, 0xAA));
        const __m128i c3 = Channels(_mm256_extracti128_si256(v13, 1), _mm256_extracti128_si256(t13, 1), _mm256_permute4x64_pd(f, 0xFF));
        // Minus one where up (its mask is -1 in every 32-bit lane), then held to 0..0xFFFF.
        const V c02 = _mm256_add_epi32(_mm256_inserti128_si256(_mm256_castsi128_si256(c0), c2, 1), _mm256_unpacklo_epi16(up, up));
        const V c13 = _mm256_add_epi32(_mm256_inserti128_si256(_mm256_castsi128_si256(c1), c3, 1), _mm256_unpackhi_epi16(up, up));
        return _mm256_packus_epi32(c02, c13);
    }

    // The alpha as shaped: 0xFFFF from 0x1FFF up, below it a - 8 * (0x1FFF - a) = 9a - 65528,
    // which is not negative exactly from a = 7281 on and is 9a + 8 modulo 2^16.
    static V Alpha(V a) {
        const V lowered = Ops::AndNot(Less(a, Ops::Splat(7281)), Ops::Add(Ops::MulLo(a, Ops::Splat(9)), Ops::Splat(8)));
        return Select(Less(a, Ops::Splat(0x1FFF)), lowered, Full());
    }
};

template <int Kind, bool FullOpacity, bool KeepAlpha, bool Opaque>
int RunSmoothLum(const std::uint16_t* source, std::uint16_t* destination, int pixels, std::uint32_t opacity) {
    using K = SmoothLum<Kind>;
    const V opacityScaled = Ops::Splat(static_cast<std::uint16_t>(opacity << 8));
    int i = 0;
    for (; i + Ops::kPixels <= pixels; i += Ops::kPixels) {
        const V s = Ops::Load(source + i * 4);
        const V d = Ops::Load(destination + i * 4);
        const V sA = Ops::AlphaOfEachPixel(s);
        const V effective = FullOpacity ? sA : Ops::MulHi(sA, opacityScaled);
        const V up = _mm256_srai_epi16(effective, 15);  // above 0x7FFF
        const V c = K::Colour(s, effective, up);
        const V a = K::Alpha(effective);
        const V ia = Not(a);
        if constexpr (Opaque) {
            Ops::Store(destination + i * 4, Ops::JoinAlpha(d, Select(up, c, Mix(ia, d, a, c))));
            continue;
        }
        const V dA = Ops::AlphaOfEachPixel(d);
        const V h = Ops::MulHi(Not(dA), a);
        const V between = Mix(h, c, Not(h), d);
        const V backdrop = Select(Ops::Eq(dA, Zero()), c, Select(Ops::Eq(dA, Full()), d, between));
        const V y = Select(up, c, Mix(ia, backdrop, a, c));
        const V alpha = KeepAlpha ? d : Ops::AddSat(dA, h);
        Ops::Store(destination + i * 4, Ops::JoinAlpha(alpha, y));
    }
    return i;
}

template <int Kind>
int RunSmoothLumKind(const VectorSpan& span) {
    const bool full = span.opacity == 256;
    if (span.opaqueDestination)
        return full ? RunSmoothLum<Kind, true, true, true>(span.source, span.destination, span.pixels, span.opacity)
                    : RunSmoothLum<Kind, false, true, true>(span.source, span.destination, span.pixels, span.opacity);
    if (span.keepAlpha)
        return full ? RunSmoothLum<Kind, true, true, false>(span.source, span.destination, span.pixels, span.opacity)
                    : RunSmoothLum<Kind, false, true, false>(span.source, span.destination, span.pixels, span.opacity);
    return full ? RunSmoothLum<Kind, true, false, false>(span.source, span.destination, span.pixels, span.opacity)
                : RunSmoothLum<Kind, false, false, false>(span.source, span.destination, span.pixels, span.opacity);
}
