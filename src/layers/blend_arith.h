// The per-pixel arithmetic of the blend kinds: the mixing steps every kind shares, the colour
// rule of kinds 1 to 19 and the alpha shaping of kinds 20 to 36. Pure functions on unsigned
// 32-bit channels, written once and read by the compositor's span loops, the view and the
// tests. The span loops specialise on the kind and must give exactly what these give.
//
// The functions use plain ternaries in place of <algorithm>, so that the same code compiles
// into branch-free vector loops.
#pragma once

#include <cstdint>

// Every function is forced inline: with the kind a constant, the dispatching switches fold
// away and each span loop keeps only its own kind's arithmetic.
#define ORV_BLEND_FN [[gnu::always_inline]] constexpr

namespace orv::blend {

using u32 = std::uint32_t;

inline constexpr u32 kFull = 0xFFFF;
inline constexpr u32 kHalf = 0x7FFF;

ORV_BLEND_FN u32 Min(u32 a, u32 b) { return a < b ? a : b; }
ORV_BLEND_FN u32 Max(u32 a, u32 b) { return a > b ? a : b; }

// ---- the shared steps ------------------------------------------------------------------

// A layer mask scales the source alpha by the mask pixel's grey; its own alpha is not read.
ORV_BLEND_FN u32 MaskedAlpha(u32 sA, u32 mR, u32 mG, u32 mB) { return (sA * ((mR + mG + mB) / 3)) >> 16; }

// Opacity is in 256ths: 256 keeps the alpha, 128 halves it (0xFFFF gives 0x7FFF).
ORV_BLEND_FN u32 EffectiveAlpha(u32 sA, u32 opacity) { return (sA * opacity) >> 8; }

// How much of the destination's transparent part the source covers.
ORV_BLEND_FN u32 Coverage(u32 dA, u32 a) { return ((kFull - dA) * a) >> 16; }

// The backdrop the colour rule sees: the source itself over a transparent destination, the
// destination over an opaque one, and the source-weighted mix of both in between.
ORV_BLEND_FN u32 BackdropChannel(u32 dA, u32 h, u32 s, u32 d) {
    const u32 between = (((h * s) >> 8) + (((kFull - h) * d) >> 8)) >> 8;
    return dA == 0 ? s : (dA == kFull ? d : between);
}

ORV_BLEND_FN u32 NewAlpha(u32 dA, u32 h) { return Min(dA + h, kFull); }

// The output mix. Two truncating shifts, so that a = 0 still lowers every channel from 256
// up by one.
ORV_BLEND_FN u32 Mix(u32 ia, u32 b, u32 a, u32 x) { return (((ia * b) >> 8) + ((a * x) >> 8)) >> 8; }

// The mix for kinds 30 and 31, whose brightened colour may reach 65537 and enters unclamped:
// the product is taken without overflow and the result is held to 0xFFFF, so that the
// brightest case gives white rather than wrapping round to black.
// (a * x) >> 8 is split as a * (x >> 8) + ((a * (x & 0xFF)) >> 8), exact and within 32 bits.
ORV_BLEND_FN u32 MixUnclamped(u32 ia, u32 b, u32 a, u32 x) {
    const u32 y = (((ia * b) >> 8) + a * (x >> 8) + ((a * (x & 0xFF)) >> 8)) >> 8;
    return y > kFull ? kFull : y;
}

// The lightness the texturize kinds and the luminance kinds read.
ORV_BLEND_FN u32 Lightness(u32 r, u32 g, u32 b) { return (r + g + b) / 3; }

// trunc(1.75 * n) for 0 <= n <= 0x8000: 1.75 * n is exact in double, and its truncation is
// (7 * n) / 4, so the integer form gives the same value.
ORV_BLEND_FN u32 SevenQuarters(u32 n) { return (7 * n) >> 2; }

// ---- colour rules of kinds 1 to 19 (X from source S and backdrop B, one channel) -------------

ORV_BLEND_FN u32 Multiply(u32 s, u32 b) { return (s * b) >> 16; }
ORV_BLEND_FN u32 Screen(u32 s, u32 b) { return kFull - (((kFull - s) * (kFull - b)) >> 16); }
ORV_BLEND_FN u32 Darken(u32 s, u32 b) { return Min(s, b); }
ORV_BLEND_FN u32 Lighten(u32 s, u32 b) { return Max(s, b); }
ORV_BLEND_FN u32 Difference(u32 s, u32 b) { return b > s ? b - s : s - b; }
// 0xFFFF - |0xFFFF - S - B|, taken signed.
ORV_BLEND_FN u32 Negation(u32 s, u32 b) {
    const u32 sum = s + b;
    return sum > kFull ? kFull - (sum - kFull) : kFull - (kFull - sum);
}
ORV_BLEND_FN u32 Exclusion(u32 s, u32 b) { return s + b - ((s * b) >> 15); }
// Overlay tests the backdrop, hard light the source; both double the products.
ORV_BLEND_FN u32 OverlayOf(u32 test, u32 s, u32 b) {
    return test < kHalf ? (s * b) >> 15 : kFull - (((kFull - s) * (kFull - b)) >> 15);
}
ORV_BLEND_FN u32 Overlay(u32 s, u32 b) { return OverlayOf(b, s, b); }
ORV_BLEND_FN u32 HardLight(u32 s, u32 b) { return OverlayOf(s, s, b); }
// m is added before the final shift, not after: over 0x8000 the result is 0x4000 for every S.
ORV_BLEND_FN u32 SoftLight(u32 s, u32 b) {
    const u32 m = Multiply(s, b);
    const u32 n = Screen(s, b);
    return (((n - m) * b) + m) >> 16;
}

ORV_BLEND_FN double Wide(u32 v) { return static_cast<double>(static_cast<std::int32_t>(v)); }
ORV_BLEND_FN float Single(u32 v) { return static_cast<float>(static_cast<std::int32_t>(v)); }

// The integer quotient n / d held to 0xFFFF, for n < 2^32 and 0 <= d < 2^16; nf is n as a
// float (formed by the caller from 16-bit factors). A single-precision quotient is within 1
// of the true one wherever it is below 65537 (relative error under 2^-23), so one step of
// integer remainder correction makes it exact; vectors divide eight lanes at once this way.
// A zero divisor, whose result every caller replaces, is made 1 so no lane needs a branch.
ORV_BLEND_FN u32 ClampedQuotient(u32 n, float nf, u32 d) {
    const u32 divisor = d | static_cast<u32>(d == 0);
    const float qf = nf / Single(divisor);
    const u32 q0 = static_cast<u32>(static_cast<std::int32_t>(qf < 65536.0f ? qf : 65536.0f));
    const u32 r = n - q0 * divisor;  // the remainder, negative (as int32) when q0 is one too big
    const u32 q = static_cast<std::int32_t>(r) < 0 ? q0 - 1 : (r >= divisor ? q0 + 1 : q0);
    return Min(q, kFull);
}
ORV_BLEND_FN u32 Dodge(u32 s, u32 b) {
    const u32 q = ClampedQuotient(b << 16, Single(b) * 65536.0f, kFull - s);
    return s == kFull ? kFull : q;
}
// The quotient is taken whole, then subtracted; anything from 0xFFFF up gives 0.
ORV_BLEND_FN u32 Burn(u32 s, u32 b) {
    const u32 q = kFull - ClampedQuotient((kFull - b) << 16, Single(kFull - b) * 65536.0f, s);
    return s == 0 ? 0 : q;
}
ORV_BLEND_FN u32 Reflect(u32 s, u32 b) {
    const u32 q = ClampedQuotient(b * b, Single(b) * Single(b), kFull - s);
    return s == kFull ? kFull : q;
}
ORV_BLEND_FN u32 Glow(u32 s, u32 b) {
    const u32 q = ClampedQuotient(s * s, Single(s) * Single(s), kFull - b);
    return b == kFull ? kFull : q;
}

ORV_BLEND_FN u32 Add(u32 s, u32 b) { return Min(s + b, kFull); }
ORV_BLEND_FN u32 Subtract(u32 s, u32 b) { return s + b > kFull ? s + b - kFull : 0; }

// The source's lightness L lifts or lowers the backdrop by the amount `amount(|L - 0x7FFF|)`.
ORV_BLEND_FN u32 TexturizeBy(u32 lift, u32 lower, bool raise, u32 b) {
    return raise ? Min(b + lift, kFull) : (b > lower ? b - lower : 0);
}
ORV_BLEND_FN u32 Texturize(u32 lightness, u32 b) {
    const bool raise = lightness >= kHalf;
    const u32 amount = raise ? lightness - kHalf : kHalf - lightness;
    return TexturizeBy(amount, amount, raise, b);
}
ORV_BLEND_FN u32 Texturize2(u32 lightness, u32 b) {
    const bool raise = lightness >= kHalf;
    const u32 amount = SevenQuarters(raise ? lightness - kHalf : kHalf - lightness);
    return TexturizeBy(amount, amount, raise, b);
}

// X of kinds 1 to 19 for one channel; `lightness` is the source pixel's, read by 17 and 18.
// Kind 0, the alpha kinds and unknown kinds take X = S.
ORV_BLEND_FN u32 ColourRule(int kind, u32 s, u32 b, u32 lightness) {
    switch (kind) {
    case 1: return Multiply(s, b);
    case 2: return Screen(s, b);
    case 3: return Darken(s, b);
    case 4: return Lighten(s, b);
    case 5: return Difference(s, b);
    case 6: return Negation(s, b);
    case 7: return Exclusion(s, b);
    case 8: return Overlay(s, b);
    case 9: return HardLight(s, b);
    case 10: return SoftLight(s, b);
    case 11: return Dodge(s, b);
    case 12: return Burn(s, b);
    case 13: return Reflect(s, b);
    case 14: return Glow(s, b);
    case 15: return Add(s, b);
    case 16: return Subtract(s, b);
    case 17: return Texturize(lightness, b);
    case 18: return Texturize2(lightness, b);
    case 19: return b;
    default: return s;
    }
}

ORV_BLEND_FN bool IsAlphaKind(int kind) { return kind >= 20 && kind <= 36; }
ORV_BLEND_FN bool ReadsLightness(int kind) { return kind == 17 || kind == 18; }
ORV_BLEND_FN bool IsUnclampedKind(int kind) { return kind == 30 || kind == 31; }

// ---- alpha shaping of kinds 20 to 36 ----------------------------------------------------------

struct Rgb {
    u32 r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// One source pixel as the shaping step leaves it: colour and effective alpha (ia = 0xFFFF - a).
struct Shaped {
    Rgb s;
    u32 a = 0;
    friend constexpr bool operator==(const Shaped&, const Shaped&) = default;
};

inline constexpr Rgb kWhite{kFull, kFull, kFull};
inline constexpr Rgb kBlack{0, 0, 0};

ORV_BLEND_FN Rgb Select(bool c, Rgb x, Rgb y) { return {c ? x.r : y.r, c ? x.g : y.g, c ? x.b : y.b}; }

// Lowers v by k (to 0 at most) or raises it by k (to 0xFFFF at most). Both ways are formed and
// one is chosen, so that loops need no branch; the unused one may wrap harmlessly.
ORV_BLEND_FN u32 LowerOrRaise(bool lower, u32 v, u32 kDown, u32 kUp) {
    const u32 down = v >= kDown ? v - kDown : 0;
    const u32 up = Min(v + kUp, kFull);
    return lower ? down : up;
}

// Below half alpha the colour is darkened by twice the shortfall, above it brightened by twice
// the excess (0xFFFF brightens by 0x10000, to white).
ORV_BLEND_FN Rgb Shade(Rgb s, u32 a) {
    const bool low = a < kHalf;
    const u32 kDown = (kHalf - a) * 2, kUp = a * 2 - 0xFFFE;
    return {LowerOrRaise(low, s.r, kDown, kUp), LowerOrRaise(low, s.g, kDown, kUp), LowerOrRaise(low, s.b, kDown, kUp)};
}

// The source's lightness as an emboss over the colour below. Lowering to exactly z gives 0.
ORV_BLEND_FN Rgb Emboss(Rgb s, Rgb d) {
    const u32 l = Lightness(s.r, s.g, s.b);
    const bool low = l < kHalf;
    const u32 z = SevenQuarters(low ? kHalf - l : l - kHalf);
    return {LowerOrRaise(low, d.r, z, z), LowerOrRaise(low, d.g, z, z), LowerOrRaise(low, d.b, z, z)};
}

// The double nearest 1/32767 and the double nearest 1/65535.
inline constexpr double kF1 = 0.00003051850947599719;
inline constexpr double kF2 = 0.000015259021896696422;
static_assert(kF1 == 1.0 / 32767.0 && kF2 == 1.0 / 65535.0);

// The colour step of kinds 30 and 31: brightening above half alpha (the result may reach
// 65537 and is left so), darkening at and below it by `darkFactor` per unit of shortfall.
// Both ways are formed and one chosen, each with its own factor, as loops need no branch.
ORV_BLEND_FN u32 SmoothLumChannel(u32 v, u32 a, double darkFactor) {
    const double excess = Wide(a) - Wide(kHalf);
    const double dv = Wide(v);
    const double brightened = Wide(kFull - v) * (excess * kF1) + dv;
    const double darkened = dv - dv * (-excess * darkFactor);
    // Both stay within int32 either way, so both convert and a bit mask picks one: a plain
    // choice would let the compiler move each computation under a branch of its own.
    const auto up = static_cast<u32>(static_cast<std::int32_t>(brightened));
    const auto down = static_cast<u32>(static_cast<std::int32_t>(darkened));
    const u32 pick = 0u - static_cast<u32>(a > kHalf);
    return (up & pick) | (down & ~pick);
}

// Lowers alpha by `factor` times its shortfall below `threshold`; at or above it, full.
ORV_BLEND_FN u32 SmoothAlpha(u32 a, u32 threshold, u32 factor) {
    const u32 k = (threshold - a) * factor;
    const u32 lowered = a >= k ? a - k : 0;
    return a >= threshold ? kFull : lowered;
}

ORV_BLEND_FN Shaped Choose(bool c, Shaped x, Shaped y) { return {Select(c, x.s, y.s), c ? x.a : y.a}; }

// The alpha-shaping rule of `kind` (20..36) for source colour s, effective alpha a and the
// colour d below (the destination's own colour, or the view composited so far).
ORV_BLEND_FN Shaped ShapeAlpha(int kind, Rgb s, u32 a, Rgb d) {
    switch (kind) {
    case 20: return {kWhite, kFull - a};
    case 21: return Choose(a > 0 && a < 0xFF00, {kBlack, kFull}, {s, a});
    case 22: return {s, a == 0 ? 0 : (a < 0x2FFF ? kFull - a : 0x2FFF)};
    case 23: return {s, a == 0 ? 0 : (a < 0x2FFF ? kFull - a : 0x7FFF)};
    case 24: return {s, a > 0 ? kFull - a : 0};
    case 25: return Choose(a > 0, {{a, a, a}, kFull}, {s, a});
    case 26: return Choose(a > 0, {Shade(s, a), kFull}, {s, a});
    case 27: return Choose(a > 0, {Emboss(Shade(s, a), d), kFull}, {s, a});
    case 28: {
        // Below half only the alpha drops; above it the colour brightens as in Shade.
        const bool low = a < kHalf;
        const u32 k = (kHalf - a) * 2;
        const Rgb embossed = Emboss(Select(low, s, Shade(s, a)), d);
        const u32 shaped = low ? (a >= k ? a - k : 0) : kFull;
        return {Select(a == 0, s, embossed), a == 0 ? 0 : shaped};
    }
    case 29: return {s, a > 0 ? SmoothAlpha(a, kHalf, 4) : 0};
    case 30:
    case 31: {
        const double dark = kind == 30 ? kF1 : kF2;
        const Rgb c{SmoothLumChannel(s.r, a, dark), SmoothLumChannel(s.g, a, dark), SmoothLumChannel(s.b, a, dark)};
        return {c, a > 0 ? SmoothAlpha(a, 0x1FFF, 8) : 0};
    }
    case 32: return Choose(a == 0, {kWhite, kFull}, Choose(a < 0xFF00, {d, kFull}, {s, a}));
    case 33: return {s, a > 0x7F00 ? 0 : a};
    case 34: return {s, 0};
    case 35: return {kWhite, Lightness(s.r, s.g, s.b)};
    case 36: return {kBlack, kFull - Lightness(s.r, s.g, s.b)};
    default: return {s, a};
    }
}

// ---- one whole pixel -------------------------------------------------------------------------

struct Pixel {
    u32 r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(const Pixel&, const Pixel&) = default;
};

// One pixel of the compositor: source src laid over destination dst under `kind` with
// `opacity` (0..256) and the mask grey already applied to src.a when a layer mask is in use.
// keepAlpha leaves dst.a as it was. Kinds outside 0..36 mix like kind 0.
ORV_BLEND_FN Pixel CompositePixel(int kind, Pixel src, Pixel dst, u32 opacity, bool keepAlpha) {
    Rgb s{src.r, src.g, src.b};
    u32 a = EffectiveAlpha(src.a, opacity);
    if (IsAlphaKind(kind)) {
        const Shaped shaped = ShapeAlpha(kind, s, a, {dst.r, dst.g, dst.b});
        s = shaped.s;
        a = shaped.a;
    }
    const u32 ia = kFull - a;
    const u32 h = Coverage(dst.a, a);
    const Rgb bd{BackdropChannel(dst.a, h, s.r, dst.r), BackdropChannel(dst.a, h, s.g, dst.g),
                 BackdropChannel(dst.a, h, s.b, dst.b)};
    const u32 lightness = Lightness(s.r, s.g, s.b);
    const int rule = IsAlphaKind(kind) ? 0 : kind;
    const Rgb x{ColourRule(rule, s.r, bd.r, lightness), ColourRule(rule, s.g, bd.g, lightness),
                ColourRule(rule, s.b, bd.b, lightness)};
    Pixel out;
    if (IsUnclampedKind(kind)) {
        out = {MixUnclamped(ia, bd.r, a, x.r), MixUnclamped(ia, bd.g, a, x.g), MixUnclamped(ia, bd.b, a, x.b), 0};
    } else {
        out = {Mix(ia, bd.r, a, x.r), Mix(ia, bd.g, a, x.g), Mix(ia, bd.b, a, x.b), 0};
    }
    out.a = keepAlpha ? dst.a : NewAlpha(dst.a, h);
    return out;
}

// One layer of the view over the opaque colour v composited so far. `showOpaque` is set for
// a "Texturize3" layer that is the current layer, which then covers what lies below.
ORV_BLEND_FN Rgb ViewPixel(int kind, Pixel src, Rgb v, u32 opacity, bool showOpaque) {
    Rgb s{src.r, src.g, src.b};
    u32 a = EffectiveAlpha(src.a, opacity);
    Rgb x = s;
    if (IsAlphaKind(kind)) {
        const Shaped shaped = ShapeAlpha(kind, s, a, v);
        x = shaped.s;
        a = shaped.a;
    } else if (kind == 19) {
        if (showOpaque)
            a = kFull;
        else
            x = v;
    } else if (kind >= 1 && kind <= 18) {
        const u32 lightness = Lightness(s.r, s.g, s.b);
        x = {ColourRule(kind, s.r, v.r, lightness), ColourRule(kind, s.g, v.g, lightness),
             ColourRule(kind, s.b, v.b, lightness)};
    }
    const u32 ia = kFull - a;
    if (IsUnclampedKind(kind))
        return {MixUnclamped(ia, v.r, a, x.r), MixUnclamped(ia, v.g, a, x.g), MixUnclamped(ia, v.b, a, x.b)};
    return {Mix(ia, v.r, a, x.r), Mix(ia, v.g, a, x.g), Mix(ia, v.b, a, x.b)};
}

}  // namespace orv::blend

#undef ORV_BLEND_FN
