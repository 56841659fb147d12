// The per-pixel arithmetic of a dab, apart from the loops that walk the dab: coverage, the
// colour offsets, the luminance variation, the destination tint, the composite and the remix
// of the carried colour. Channels are 16-bit values in 32-bit unsigned integers.
#pragma once

#include <cstdint>

#include "paint/mix_modes.h"

namespace orv::dab {

// A value limited to 0..0xFFFF.
constexpr std::uint32_t Limit16(std::int64_t v) {
    return v < 0 ? 0u : v > 0xFFFF ? 0xFFFFu : static_cast<std::uint32_t>(v);
}

// The colour offset of a variation: (vary / 2 - draw mod vary) * 256, vary > 0.
constexpr std::int64_t VaryOffset(int vary, int draw) {
    return (static_cast<std::int64_t>(vary / 2) - draw % vary) * 256;
}

// Tool opacity on the 128ths scale, applied only below 100 percent.
constexpr std::uint32_t ApplyToolAlpha(std::uint32_t a, int alpha, int alphaScale) {
    return alpha < 100 ? (a * static_cast<std::uint32_t>(alphaScale)) >> 7 : a;
}
// A paper texture byte below 255 weakens the coverage by t / 256.
constexpr std::uint32_t ApplyTexture(std::uint32_t a, std::uint32_t t) { return t < 255 ? (t * a) >> 8 : a; }
// A mask value below 0xFFFF weakens it by m / 65536.
constexpr std::uint32_t ApplyMask(std::uint32_t a, std::uint32_t m) { return m < 0xFFFF ? (m * a) >> 16 : a; }

// Luminance variation of one channel with the table byte b: towards white when the factor
// f = (128 - vary / 2 + b mod vary) / 256 is above 0.5, else towards black.
inline std::uint32_t LumVary(std::uint32_t ch, int vary, int b) {
    const double f = static_cast<double>(128 - vary / 2 + b % vary) / 256;
    double v;
    if (f > 0.5) {
        const double t = (f - 0.5) * 2;
        v = (0xFFFF - static_cast<double>(ch)) * t + ch;
    } else {
        const double t = (0.5 - f) * 2;
        v = ch - ch * t;
    }
    // Only a vary above 256 leaves 0..0xFFFF; keep such values defined.
    if (!(v > 0)) return 0;
    if (v >= 0xFFFF) return 0xFFFF;
    return static_cast<std::uint32_t>(v);
}

// The destination as the mix sees it: a transparent pixel takes the source colour, a partly
// transparent one is tinted towards it by up to three times its transparency.
constexpr MixPixel TintDestination(MixPixel D, const MixPixel& S, std::uint32_t a) {
    if (D.A == 0) {
        D.R = S.R;
        D.G = S.G;
        D.B = S.B;
    } else if (D.A < 0xFFFF) {
        std::uint32_t w = 3 * (((0xFFFF - D.A) * a) >> 16);
        if (w > 0xFFFF) w = 0xFFFF;
        D.R = ((((0xFFFF - w) * D.R) >> 8) + ((w * S.R) >> 8)) >> 8;
        D.G = ((((0xFFFF - w) * D.G) >> 8) + ((w * S.G) >> 8)) >> 8;
        D.B = ((((0xFFFF - w) * D.B) >> 8) + ((w * S.B) >> 8)) >> 8;
    }
    return D;
}

// Lays the mix over the destination with coverage a. Below full coverage each colour channel
// gets + 1 (so that a partial dab never rounds a channel down to where it was), alpha not.
constexpr MixPixel Composite(const MixResult& M, const MixPixel& D, std::uint32_t a) {
    if (a >= 0xFFFF) return {M.R, M.G, M.B, M.As};
    const std::uint32_t i = 0x10000 - a;
    auto channel = [&](std::uint32_t m, std::uint32_t d) {
        const std::uint32_t v = 1 + ((((m * a) >> 8) + ((i * d) >> 8)) >> 8);
        return v < 0xFFFF ? v : 0xFFFFu;
    };
    return {channel(M.R, D.R), channel(M.G, D.G), channel(M.B, D.B), (((M.As * a) >> 8) + ((i * D.A) >> 8)) >> 8};
}

// The carried colour after a remix: it keeps strength / 256 of the source and takes the rest
// from the (tinted) destination.
constexpr MixPixel Remix(const MixPixel& D, const MixPixel& S, std::uint32_t strength, std::uint32_t inverse) {
    auto channel = [&](std::uint32_t d, std::uint32_t x) {
        const std::uint32_t v = 1 + ((inverse * d + strength * x) >> 8);
        return v < 0xFFFF ? v : 0xFFFFu;
    };
    return {channel(D.R, S.R), channel(D.G, S.G), channel(D.B, S.B), (inverse * D.A + strength * S.A) >> 8};
}

// The tool colour mixed into the carried colour: (inverse * S.ch + P.ch) >> 8, arithmetic.
constexpr std::uint32_t PrimaryMix(std::uint32_t ch, int primaryInverse, std::int64_t product) {
    return static_cast<std::uint32_t>((static_cast<std::int64_t>(primaryInverse) * ch + product) >> 8);
}

// A mask value painted with coverage a towards target.
constexpr std::uint32_t MaskBlend(std::uint32_t m, std::uint32_t a, std::uint32_t target) {
    if (a == 0xFFFF) return target;
    return ((((0xFFFF - a) * m) >> 8) + ((a * target) >> 8)) >> 8;
}

}  // namespace orv::dab
