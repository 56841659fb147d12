// The per-pixel arithmetic of the blend kinds: the mixing steps every kind shares, the colour
// rule of kinds 1 to 19 and the alpha shaping of kinds 20 to 36. Pure functions on unsigned
// 32-bit channels, written once and read by the compositor's span loops, the view and the
// tests. The span loops specialise on the kind and must give exactly what these give.
//
// The functions use plain ternaries in place of <algorithm>, so that the same code compiles
// into branch-free vector loops.
#pragma once

#include <cstdint>

#include "kit/colour_rules.h"
#include "layers/blend_kinds.h"

// Every function is forced inline: with the kind a constant, the dispatching switches fold
// away and each span loop keeps only its own kind's arithmetic.
#define ORV_BLEND_FN [[gnu::always_inline]] constexpr

namespace orv::blend {

using u32 = std::uint32_t;

using kit::rules::kFull;
using kit::rules::kHalf;
using kit::rules::Max;
using kit::rules::Min;
using kit::rules::Single;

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

// Kinds 1 to 16 take the shared rules (kit/colour_rules.h); the texturize kinds are the
// compositor's own.

ORV_BLEND_FN double Wide(u32 v) { return static_cast<double>(static_cast<std::int32_t>(v)); }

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

// X of kinds 1 to 19 for one channel; `lightness` is the source pixel's, read by the texturize
// kinds. Kind 0, the alpha kinds and unknown kinds take X = S.
ORV_BLEND_FN u32 ColourRule(int kind, u32 s, u32 b, u32 lightness) {
    namespace rule = kit::rules;
    switch (static_cast<BlendKind>(kind)) {
    case BlendKind::Multiply: return rule::Multiply(s, b);
    case BlendKind::Screen: return rule::Screen(s, b);
    case BlendKind::Darken: return rule::Darken(s, b);
    case BlendKind::Lighten: return rule::Lighten(s, b);
    case BlendKind::Difference: return rule::Difference(s, b);
    case BlendKind::Negation: return rule::Negation(s, b);
    case BlendKind::Exclusion: return rule::Exclusion(s, b);
    case BlendKind::Overlay: return rule::Overlay(s, b);
    case BlendKind::HardLight: return rule::HardLight(s, b);
    case BlendKind::SoftLight: return rule::SoftLight(s, b);
    case BlendKind::Dodge: return rule::Dodge(s, b);
    case BlendKind::Burn: return rule::Burn(s, b);
    case BlendKind::Reflect: return rule::Reflect(s, b);
    case BlendKind::Glow: return rule::Glow(s, b);
    case BlendKind::Add: return rule::Add(s, b);
    case BlendKind::Subtract: return rule::Subtract(s, b);
    case BlendKind::Texturize: return Texturize(lightness, b);
    case BlendKind::Texturize2: return Texturize2(lightness, b);
    case BlendKind::Texturize3: return b;
    default: return s;
    }
}

ORV_BLEND_FN bool IsAlphaKind(BlendKind kind) {
    return kind >= BlendKind::AlphaFilter && kind <= BlendKind::LuminanceAlphaInvert;
}
ORV_BLEND_FN bool IsUnclampedKind(BlendKind kind) {
    return kind == BlendKind::AlphaSmoothLum || kind == BlendKind::AlphaSmoothLum2;
}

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
    switch (static_cast<BlendKind>(kind)) {
    case BlendKind::AlphaFilter: return {kWhite, kFull - a};
    case BlendKind::AlphaBlackOutline: return Choose(a > 0 && a < 0xFF00, {kBlack, kFull}, {s, a});
    case BlendKind::AlphaOutlineTint1: return {s, a == 0 ? 0 : (a < 0x2FFF ? kFull - a : 0x2FFF)};
    case BlendKind::AlphaOutlineTint2: return {s, a == 0 ? 0 : (a < 0x2FFF ? kFull - a : 0x7FFF)};
    case BlendKind::AlphaInvert: return {s, a > 0 ? kFull - a : 0};
    case BlendKind::AlphaShader: return Choose(a > 0, {{a, a, a}, kFull}, {s, a});
    case BlendKind::AlphaShaderColor: return Choose(a > 0, {Shade(s, a), kFull}, {s, a});
    case BlendKind::AlphaShaderTexture2: return Choose(a > 0, {Emboss(Shade(s, a), d), kFull}, {s, a});
    case BlendKind::AlphaHighlightTexture2: {
        // Below half only the alpha drops; above it the colour brightens as in Shade.
        const bool low = a < kHalf;
        const u32 k = (kHalf - a) * 2;
        const Rgb embossed = Emboss(Select(low, s, Shade(s, a)), d);
        const u32 shaped = low ? (a >= k ? a - k : 0) : kFull;
        return {Select(a == 0, s, embossed), a == 0 ? 0 : shaped};
    }
    case BlendKind::AlphaSmooth: return {s, a > 0 ? SmoothAlpha(a, kHalf, 4) : 0};
    case BlendKind::AlphaSmoothLum:
    case BlendKind::AlphaSmoothLum2: {
        const double dark = IsKind(kind, BlendKind::AlphaSmoothLum) ? kF1 : kF2;
        const Rgb c{SmoothLumChannel(s.r, a, dark), SmoothLumChannel(s.g, a, dark), SmoothLumChannel(s.b, a, dark)};
        return {c, a > 0 ? SmoothAlpha(a, 0x1FFF, 8) : 0};
    }
    case BlendKind::AlphaOverlayOutline: return Choose(a == 0, {kWhite, kFull}, Choose(a < 0xFF00, {d, kFull}, {s, a}));
    case BlendKind::AlphaHighlight: return {s, a > 0x7F00 ? 0 : a};
    case BlendKind::LayerMask: return {s, 0};
    case BlendKind::LuminanceAlpha: return {kWhite, Lightness(s.r, s.g, s.b)};
    case BlendKind::LuminanceAlphaInvert: return {kBlack, kFull - Lightness(s.r, s.g, s.b)};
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
    const auto k = static_cast<BlendKind>(kind);
    Rgb s{src.r, src.g, src.b};
    u32 a = EffectiveAlpha(src.a, opacity);
    if (IsAlphaKind(k)) {
        const Shaped shaped = ShapeAlpha(kind, s, a, {dst.r, dst.g, dst.b});
        s = shaped.s;
        a = shaped.a;
    }
    const u32 ia = kFull - a;
    const u32 h = Coverage(dst.a, a);
    const Rgb bd{BackdropChannel(dst.a, h, s.r, dst.r), BackdropChannel(dst.a, h, s.g, dst.g),
                 BackdropChannel(dst.a, h, s.b, dst.b)};
    const u32 lightness = Lightness(s.r, s.g, s.b);
    const int rule = IsAlphaKind(k) ? 0 : kind;
    const Rgb x{ColourRule(rule, s.r, bd.r, lightness), ColourRule(rule, s.g, bd.g, lightness),
                ColourRule(rule, s.b, bd.b, lightness)};
    Pixel out;
    if (IsUnclampedKind(k)) {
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
    const auto k = static_cast<BlendKind>(kind);
    Rgb s{src.r, src.g, src.b};
    u32 a = EffectiveAlpha(src.a, opacity);
    Rgb x = s;
    if (IsAlphaKind(k)) {
        const Shaped shaped = ShapeAlpha(kind, s, a, v);
        x = shaped.s;
        a = shaped.a;
    } else if (k == BlendKind::Texturize3) {
        if (showOpaque)
            a = kFull;
        else
            x = v;
    } else if (k >= BlendKind::Multiply && k <= BlendKind::Texturize2) {
        const u32 lightness = Lightness(s.r, s.g, s.b);
        x = {ColourRule(kind, s.r, v.r, lightness), ColourRule(kind, s.g, v.g, lightness),
             ColourRule(kind, s.b, v.b, lightness)};
    }
    const u32 ia = kFull - a;
    if (IsUnclampedKind(k))
        return {MixUnclamped(ia, v.r, a, x.r), MixUnclamped(ia, v.g, a, x.g), MixUnclamped(ia, v.b, a, x.b)};
    return {Mix(ia, v.r, a, x.r), Mix(ia, v.g, a, x.g), Mix(ia, v.b, a, x.b)};
}

}  // namespace orv::blend

#undef ORV_BLEND_FN
