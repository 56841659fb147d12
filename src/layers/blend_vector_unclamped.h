// The AVX2 span loop of kinds 30 and 31, whose colour step is in double and whose brightened
// colour may reach 65537. Part of blend_vector.h: included there, inside its namespace, after
// the operations it builds on, and only in the AVX2 build.
//
// Two rewrites keep the loop in 16-bit lanes around the double step, both exact:
//  - Both ways of the colour step are one form, trunc(t * f + v): brightening takes
//    t = 0xFFFF - v and f = excess * F1; darkening takes t = v and f = excess * F, as
//    v - v * (-excess * F) = v + v * (excess * F) (negation is exact and rounds
//    symmetrically). For kind 30 both factors are excess * F1.
//  - Above half alpha the shaped alpha is 0xFFFF, so the pixel's colour is the mix
//    ((0xFFFF * c) >> 8) >> 8 = floor(c - c / 65536) alone, which is c - 1 held to 0..0xFFFF
//    for every c up to 65537: the one value that does not fit 16 bits is finished at once, in
//    32 bits, and every other step sees colours of 16 bits as in the other kinds.
// Integers go into and out of double through the mantissa of 2^52 rather than conversion
// instructions, which are slow here, and the double step computes colour lanes only: red and
// green of two pixels in one register, blue of four in another.
#pragma once

template <BlendKind Kind>
struct SmoothLum {
    // The darkening factor per unit of shortfall; brightening always uses 1/32767.
    static constexpr double kBright = 1.0 / 32767.0;
    static constexpr double kDark = Kind == BlendKind::AlphaSmoothLum ? 1.0 / 32767.0 : 1.0 / 65535.0;

    // excess * factor of pixels 0 to 3 (one per 64-bit lane) from the effective alpha broadcast
    // over each pixel's lanes. excess = a - 0x7FFF, signed, is added to the bits of 1.5 * 2^52,
    // which makes the double 1.5 * 2^52 + excess, and the bias is then taken off, both exactly.
    static __m256d Factors(V a) {
        const V biased = _mm256_add_epi64(_mm256_srli_epi64(a, 48), _mm256_set1_epi64x(0x4338000000000000ll - 0x7FFF));
        const __m256d e = _mm256_sub_pd(_mm256_castsi256_pd(biased), _mm256_set1_pd(6755399441055744.0));
        const __m256d bright = _mm256_set1_pd(kBright);
        if constexpr (Kind == BlendKind::AlphaSmoothLum) return _mm256_mul_pd(e, bright);
        // The factor by the sign of the excess: at excess 0 either gives a product of 0.
        return _mm256_mul_pd(e, _mm256_blendv_pd(bright, _mm256_set1_pd(kDark), e));
    }

    // trunc(t * f + v) of four channels, v (16 bits) in 64-bit lanes, with t = 0xFFFF - v
    // (v's bits flipped in its 2^52 form) where flip is 0xFFFF, and t = v where it is 0.
    // The result is left in the low 32 bits of each lane: truncated, it is a whole number from
    // 0 (or -0, where darkening leaves a hair below 0) to 65537, which 2^52 added puts there.
    static __m256d Channels(V v64, __m256d f, V flip) {
        const __m256d bias = _mm256_set1_pd(4503599627370496.0);
        const V vb = _mm256_or_si256(v64, _mm256_castpd_si256(bias));
        const __m256d v = _mm256_sub_pd(_mm256_castsi256_pd(vb), bias);
        const __m256d t = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_xor_si256(vb, flip)), bias);
        const __m256d y =
            _mm256_round_pd(_mm256_add_pd(_mm256_mul_pd(t, f), v), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        return _mm256_add_pd(y, bias);
    }

    // The colour step of four pixels; up marks the pixels above half alpha, whose result is the
    // finished colour c - 1 held to 0..0xFFFF.
    static V Colour(V s, V a, V up) {
        const __m256d f = Factors(a);
        const __m256d f02 = _mm256_permute_pd(f, 0x0), f13 = _mm256_permute_pd(f, 0xF);
        // Red and green of pixels 0 and 2, and of 1 and 3, in 64-bit lanes; blue of 0 to 3.
        const V v02 = _mm256_unpacklo_epi16(s, Zero()), v13 = _mm256_unpackhi_epi16(s, Zero());
        const V flip = _mm256_srli_epi64(up, 48);  // 0xFFFF in the lane of each pixel above half
        const V blue = _mm256_and_si256(_mm256_srli_epi64(s, 32), _mm256_set1_epi64x(0xFFFF));
        const __m256 rg02 =
            _mm256_castpd_ps(Channels(_mm256_unpacklo_epi32(v02, Zero()), f02, _mm256_unpacklo_epi64(flip, flip)));
        const __m256 rg13 =
            _mm256_castpd_ps(Channels(_mm256_unpacklo_epi32(v13, Zero()), f13, _mm256_unpackhi_epi64(flip, flip)));
        const __m256 b = _mm256_castpd_ps(Channels(blue, f, flip));
        // Each pixel's four 32-bit lanes: red, green, blue and blue again in the alpha lane.
        const V c02 = _mm256_castps_si256(_mm256_shuffle_ps(rg02, b, 0x08));
        const V c13 = _mm256_castps_si256(_mm256_shuffle_ps(rg13, b, 0xA8));
        // Minus one where up (its mask is -1 in every 32-bit lane), then held to 0..0xFFFF.
        return _mm256_packus_epi32(_mm256_add_epi32(c02, _mm256_unpacklo_epi16(up, up)),
                                   _mm256_add_epi32(c13, _mm256_unpackhi_epi16(up, up)));
    }

    // The alpha as shaped: a lowered by 8 times its shortfall below 0x1FFF (to 0 at most), and
    // 0xFFFF where there is none. The product fits 16 bits.
    static V Alpha(V a) {
        const V shortfall = Ops::SubSat(Ops::Splat(0x1FFF), a);
        return Ops::Or(Ops::SubSat(a, Ops::Shl<3>(shortfall)), Ops::Eq(shortfall, Zero()));
    }
};

// Two passes over each block of pixels: the colour step's long chain of double operations,
// then the mix. Each pass's loop body is short enough that several of its iterations run
// overlapped, which one body doing both would not allow. A block is read whole before it is
// written, so source and destination may be one plane.
template <BlendKind Kind, bool FullOpacity, bool KeepAlpha, bool Opaque>
int RunSmoothLum(const VectorSpan& span) {
    using K = SmoothLum<Kind>;
    constexpr int kBlock = 16;          // vectors
    constexpr int kStep = kPixels * 4;  // values per vector
    const V opacityScaled = Ops::Splat(static_cast<std::uint16_t>(span.opacity << 8));
    const int whole = span.pixels / kPixels;
    V colours[kBlock], alphas[kBlock];
    for (int start = 0; start < whole; start += kBlock) {
        const int n = whole - start < kBlock ? whole - start : kBlock;
        const std::uint16_t* src = span.source + start * kStep;
        std::uint16_t* dst = span.destination + start * kStep;
        for (int j = 0; j < n; ++j) {
            if ((j & 1) == 0) PrefetchAhead(src + j * kStep, kPrefetchAhead);  // once per 64-byte line
            const V s = Ops::Load(src + j * kStep);
            const V sA = Ops::AlphaOfEachPixel(s);
            const V effective = FullOpacity ? sA : Ops::MulHi(sA, opacityScaled);
            colours[j] = K::Colour(s, effective, _mm256_srai_epi16(effective, 15));
            alphas[j] = effective;
        }
        for (int j = 0; j < n; ++j) {
            if ((j & 1) == 0) PrefetchAhead<true>(dst + j * kStep, kPrefetchAhead);
            const V d = Ops::Load(dst + j * kStep);
            const V c = colours[j];
            const V up = _mm256_srai_epi16(alphas[j], 15);  // above 0x7FFF
            const V a = K::Alpha(alphas[j]);
            const V ia = Not(a);
            if constexpr (Opaque) {
                Ops::Store(dst + j * kStep, Ops::JoinAlpha(d, Select(up, c, Mix(ia, d, a, c))));
                continue;
            }
            const V dA = Ops::AlphaOfEachPixel(d);
            const V h = Ops::MulHi(Not(dA), a);
            const V between = Mix(h, c, Not(h), d);
            const V backdrop = Select(Ops::Eq(dA, Zero()), c, Select(Ops::Eq(dA, Full()), d, between));
            const V y = Select(up, c, Mix(ia, backdrop, a, c));
            const V alpha = KeepAlpha ? d : Ops::AddSat(dA, h);
            Ops::Store(dst + j * kStep, Ops::JoinAlpha(alpha, y));
        }
    }
    return whole * kPixels;
}

template <BlendKind Kind>
int RunSmoothLumKind(const VectorSpan& span) {
    const bool full = span.opacity == 256;
    if (span.opaqueDestination)
        return full ? RunSmoothLum<Kind, true, true, true>(span) : RunSmoothLum<Kind, false, true, true>(span);
    if (span.keepAlpha)
        return full ? RunSmoothLum<Kind, true, true, false>(span) : RunSmoothLum<Kind, false, true, false>(span);
    return full ? RunSmoothLum<Kind, true, false, false>(span) : RunSmoothLum<Kind, false, false, false>(span);
}
