// Brush mix modes: how a dab pixel's source colour S is mixed with the destination D before
// it is laid over D with its coverage. One small function per mode, its integer formula in
// the comment above it, and one table of codes read by the lookup, the dab renderer and the
// tests.
//
// Channels are 16-bit values held in 32-bit unsigned integers; products are unsigned 32-bit
// and >> is logical unless a formula says otherwise. d = D.ch, x = S.ch. Most modes are then
// "faded" towards the plain source by MixAmount (0..255):
//     fade(m) = (m * MixAmount + MixInverse * x) >> 8
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "kit/colour_rules.h"
#include "kit/named_table.h"

namespace orv {

struct MixPixel {
    std::uint32_t R = 0, G = 0, B = 0, A = 0;
};

struct MixParameters {
    std::uint32_t amount = 0;   // MixAmount
    std::uint32_t inverse = 0;  // MixInverse
    int shift = 0;              // MixShift
    // ColorBanks stored by channel: R of colours 0..3, then G, then B, then A.
    const std::uint16_t* banks = nullptr;
};

// M (R, G, B) and the alpha source As.
struct MixResult {
    std::uint32_t R = 0, G = 0, B = 0, As = 0;
};

using MixFunction = MixResult (*)(const MixPixel& D, const MixPixel& S, const MixParameters& p);

namespace mix {

constexpr std::uint32_t Fade(std::uint32_t m, std::uint32_t x, const MixParameters& p) {
    return (m * p.amount + p.inverse * x) >> 8;
}
// The source's plain average.
constexpr std::uint32_t Luminance(const MixPixel& S) { return (S.R + S.G + S.B) / 3; }
constexpr MixResult Keep(const MixPixel& D) { return {D.R, D.G, D.B, D.A}; }
// Bank colour k, faded against the source.
constexpr MixResult BankFaded(int k, const MixPixel& S, const MixParameters& p) {
    return {Fade(p.banks[k], S.R, p), Fade(p.banks[4 + k], S.G, p), Fade(p.banks[8 + k], S.B, p), S.A};
}
// 255/256 of the source, unfaded: (MixAmount + MixInverse) * x >> 8.
constexpr MixResult SourceShare(const MixPixel& S, const MixParameters& p) {
    const std::uint32_t w = p.amount + p.inverse;
    return {(w * S.R) >> 8, (w * S.G) >> 8, (w * S.B) >> 8, S.A};
}

// ---- per-channel arithmetic ------------------------------------------------------------

// Modes 33 to 48 take the colour rules the blend kinds share (kit/colour_rules.h), with x as
// the source and d as the backdrop.

// 4-level posterize of the source: < 0x2AAA: 0, < 0x7FFF: 0x5555, < 0xD555: 0xAAAA, else 0xFFFF
constexpr std::uint32_t Posterize4(std::uint32_t x, std::uint32_t) {
    return x < 0x2AAA ? 0 : x < 0x7FFF ? 0x5555 : x < 0xD555 ? 0xAAAA : 0xFFFF;
}
// 3-level posterize of the source: < 0x5555: 0, >= 0xAAAA: 0xFFFF, else 0x7FFF
constexpr std::uint32_t Posterize3(std::uint32_t x, std::uint32_t) {
    return x < 0x5555 ? 0 : x >= 0xAAAA ? 0xFFFF : 0x7FFF;
}

using ChannelMix = std::uint32_t (*)(std::uint32_t x, std::uint32_t d);

// A per-channel mode, each of R, G, B from x and d, then faded.
template <ChannelMix f>
constexpr MixResult Faded(const MixPixel& D, const MixPixel& S, const MixParameters& p) {
    return {Fade(f(S.R, D.R), S.R, p), Fade(f(S.G, D.G), S.G, p), Fade(f(S.B, D.B), S.B, p), S.A};
}

// ---- whole-pixel modes -------------------------------------------------------------------

// normal: M = S exactly; no fade
constexpr MixResult Normal(const MixPixel&, const MixPixel& S, const MixParameters&) { return {S.R, S.G, S.B, S.A}; }

// bit posterize: (x >> k) << k with arithmetic shifts, k = MixShift AND 31; no fade
constexpr MixResult BitPosterize(const MixPixel&, const MixPixel& S, const MixParameters& p) {
    const int k = p.shift & 31;
    auto post = [k](std::uint32_t x) { return static_cast<std::uint32_t>((static_cast<std::int32_t>(x) >> k) << k); };
    return {post(S.R), post(S.G), post(S.B), S.A};
}

// 2 banks: L < 0x7FFF: B0, else B1; faded
constexpr MixResult Banks2(const MixPixel&, const MixPixel& S, const MixParameters& p) {
    return BankFaded(Luminance(S) < 0x7FFF ? 0 : 1, S, p);
}
// 3 banks: L < 0x5555: B0, L < 0xAAAA: B1, else B2; faded
constexpr MixResult Banks3(const MixPixel&, const MixPixel& S, const MixParameters& p) {
    const std::uint32_t L = Luminance(S);
    return BankFaded(L < 0x5555 ? 0 : L < 0xAAAA ? 1 : 2, S, p);
}
// 4 banks: L < 0x3FFF: B0, L < 0x7FFF: B1, L < 0xBFFF: B2, else B3; faded
constexpr MixResult Banks4(const MixPixel&, const MixPixel& S, const MixParameters& p) {
    const std::uint32_t L = Luminance(S);
    return BankFaded(L < 0x3FFF ? 0 : L < 0x7FFF ? 1 : L < 0xBFFF ? 2 : 3, S, p);
}
// bank gradient: L < 0x7FFF: t = (2L) >> 8, M = (B1 * t + B0 * (256 - t)) >> 8;
//                otherwise  t = (2L - 0xFFFE) >> 8, M = (B2 * t + B1 * (256 - t)) >> 8; faded
constexpr MixResult BankGradient(const MixPixel&, const MixPixel& S, const MixParameters& p) {
    const std::int32_t L = static_cast<std::int32_t>(Luminance(S));
    const bool lower = L < 0x7FFF;
    const std::int32_t t = lower ? (2 * L) >> 8 : (2 * L - 0xFFFE) >> 8;
    const int from = lower ? 0 : 1;
    auto mixChannel = [&](int channel) {
        const std::int32_t a = p.banks[channel * 4 + from + 1], b = p.banks[channel * 4 + from];
        return static_cast<std::uint32_t>((a * t + b * (256 - t)) >> 8);
    };
    return {Fade(mixChannel(0), S.R, p), Fade(mixChannel(1), S.G, p), Fade(mixChannel(2), S.B, p), S.A};
}
// darks to bank: L < 0x7FFF: B0, else D; faded
constexpr MixResult DarksToBank(const MixPixel& D, const MixPixel& S, const MixParameters& p) {
    if (Luminance(S) < 0x7FFF) return BankFaded(0, S, p);
    return {Fade(D.R, S.R, p), Fade(D.G, S.G, p), Fade(D.B, S.B, p), S.A};
}
// lights to bank: L > 0x7FFF: B0, else D; faded
constexpr MixResult LightsToBank(const MixPixel& D, const MixPixel& S, const MixParameters& p) {
    if (Luminance(S) > 0x7FFF) return BankFaded(0, S, p);
    return {Fade(D.R, S.R, p), Fade(D.G, S.G, p), Fade(D.B, S.B, p), S.A};
}
// extremes to banks: L < 0x4FFF: B0, L > 0xBFFF: B1, else S; faded
constexpr MixResult ExtremesToBanks(const MixPixel&, const MixPixel& S, const MixParameters& p) {
    const std::uint32_t L = Luminance(S);
    if (L < 0x4FFF) return BankFaded(0, S, p);
    if (L > 0xBFFF) return BankFaded(1, S, p);
    return {Fade(S.R, S.R, p), Fade(S.G, S.G, p), Fade(S.B, S.B, p), S.A};
}
// no darks: L < 0x4FFF: keep; else ((MixAmount + MixInverse) * x) >> 8, no fade
constexpr MixResult NoDarks(const MixPixel& D, const MixPixel& S, const MixParameters& p) {
    return Luminance(S) < 0x4FFF ? Keep(D) : SourceShare(S, p);
}
// no lights: L <= 0xBFFF: ((MixAmount + MixInverse) * x) >> 8, no fade; else keep
constexpr MixResult NoLights(const MixPixel& D, const MixPixel& S, const MixParameters& p) {
    return Luminance(S) <= 0xBFFF ? SourceShare(S, p) : Keep(D);
}
// mid-tones only: L < 0x4FFF or L > 0xBFFF: keep; else ((MixAmount + MixInverse) * x) >> 8
constexpr MixResult MidTonesOnly(const MixPixel& D, const MixPixel& S, const MixParameters& p) {
    const std::uint32_t L = Luminance(S);
    return L < 0x4FFF || L > 0xBFFF ? Keep(D) : SourceShare(S, p);
}
// darks only, to bank: L <= 0x2FFF: B0 faded; else keep
constexpr MixResult DarksOnlyToBank(const MixPixel& D, const MixPixel& S, const MixParameters& p) {
    return Luminance(S) <= 0x2FFF ? BankFaded(0, S, p) : Keep(D);
}
// lights only, to bank: L >= 0xDFFF: B0 faded; else keep
constexpr MixResult LightsOnlyToBank(const MixPixel& D, const MixPixel& S, const MixParameters& p) {
    return Luminance(S) >= 0xDFFF ? BankFaded(0, S, p) : Keep(D);
}

}  // namespace mix

struct MixModeEntry {
    int code;
    std::string_view label;
    MixFunction mix;
};

inline constexpr int kMixModeNormal = 32;

inline constexpr std::array<MixModeEntry, 32> kMixModes = {{
    {kMixModeNormal, "normal", mix::Normal},
    {33, "multiply", mix::Faded<kit::rules::Multiply>},
    {34, "screen", mix::Faded<kit::rules::Screen>},
    {35, "darken", mix::Faded<kit::rules::Darken>},
    {36, "lighten", mix::Faded<kit::rules::Lighten>},
    {37, "difference", mix::Faded<kit::rules::Difference>},
    {38, "negation", mix::Faded<kit::rules::Negation>},
    {39, "exclusion", mix::Faded<kit::rules::Exclusion>},
    {40, "overlay", mix::Faded<kit::rules::Overlay>},
    {41, "hard light", mix::Faded<kit::rules::HardLight>},
    {42, "soft light", mix::Faded<kit::rules::SoftLight>},
    {43, "dodge", mix::Faded<kit::rules::Dodge>},
    {44, "burn", mix::Faded<kit::rules::Burn>},
    {45, "reflect", mix::Faded<kit::rules::Reflect>},
    {46, "glow", mix::Faded<kit::rules::Glow>},
    {47, "add", mix::Faded<kit::rules::Add>},
    {48, "subtract", mix::Faded<kit::rules::Subtract>},
    {249, "2 banks", mix::Banks2},
    {250, "3 banks", mix::Banks3},
    {251, "4 banks", mix::Banks4},
    {252, "bank gradient", mix::BankGradient},
    {253, "darks to bank", mix::DarksToBank},
    {254, "lights to bank", mix::LightsToBank},
    {255, "extremes to banks", mix::ExtremesToBanks},
    {256, "no darks", mix::NoDarks},
    {257, "no lights", mix::NoLights},
    {258, "mid-tones only", mix::MidTonesOnly},
    {259, "darks only, to bank", mix::DarksOnlyToBank},
    {260, "lights only, to bank", mix::LightsOnlyToBank},
    {261, "4-level posterize of the source", mix::Faded<mix::Posterize4>},
    {262, "3-level posterize of the source", mix::Faded<mix::Posterize3>},
    {295, "bit posterize", mix::BitPosterize},
}};

// The entry of a mode code, or none for a code that is not a mode.
constexpr const MixModeEntry* FindMixMode(int code) { return kit::FindEntry(kMixModes, code, &MixModeEntry::code); }

// The mix of one pixel. A code that is not a mode (0 at load among them) mixes as normal.
constexpr MixFunction MixFunctionOf(int code) {
    const MixModeEntry* e = FindMixMode(code);
    return e != nullptr ? e->mix : mix::Normal;
}

inline MixResult BrushMix(int code, const MixPixel& D, const MixPixel& S, const MixParameters& p) {
    return MixFunctionOf(code)(D, S, p);
}

}  // namespace orv
