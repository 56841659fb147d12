// The blend arithmetic against its formulas: the worked numbers, the extremes of the 16-bit
// range, and a literal re-statement of each colour rule in signed 64-bit arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "layers/blend_arith.h"
#include "layers/blend_kinds.h"

namespace orv::blend {
namespace {

// The shared rules the colour rule of kinds 1 to 16 takes.
using kit::rules::Burn;
using kit::rules::ClampedQuotient;
using kit::rules::Dodge;
using kit::rules::Glow;
using kit::rules::Multiply;
using kit::rules::Negation;
using kit::rules::Reflect;
using kit::rules::SoftLight;

// The ends of the range, plus the values on both sides of the switches at 0x7FFF and 0xFF00.
// ViewPixel's test below picks from this table with i % 9, so that number must follow the table's
// length.
constexpr u32 kExtremes[] = {0, 1, 0x7FFE, 0x7FFF, 0x8000, 0xFEFF, 0xFF00, 0xFFFE, 0xFFFF};

// The colour rules written the plain way: wide signed integers, real minimum and maximum,
// whole-number division, and 1.75 as a double.
std::int64_t LiteralRule(int kind, std::int64_t s, std::int64_t b, std::int64_t l) {
    const std::int64_t F = 0xFFFF;
    switch (kind) {
    // The shift divides by 65536 while full is 65535, so full times full gives 0xFFFE. The other
    // rules built on shifts carry similar losses, and the expected values must keep them.
    case 1: return (s * b) >> 16;
    // The same loss seen from the other side: black on black gives 0xFFFF - 0xFFFE = 1, not 0.
    case 2: return F - (((F - s) * (F - b)) >> 16);
    case 3: return std::min(s, b);
    case 4: return std::max(s, b);
    case 5: return std::llabs(b - s);
    case 6: return F - std::llabs(F - s - b);
    // Kinds 8 and 9 share both formulas and differ in which operand picks one: the backdrop here,
    // the source in kind 9. The value 0x7FFF itself already takes the second form.
    case 7: return s + b - ((s * b) >> 15);
    case 8: return b < 0x7FFF ? (s * b) >> 15 : F - (((F - s) * (F - b)) >> 15);
    case 9: return s < 0x7FFF ? (s * b) >> 15 : F - (((F - s) * (F - b)) >> 15);
    case 10: {
        const std::int64_t m = (s * b) >> 16, n = F - (((F - s) * (F - b)) >> 16);
        // m is added without being scaled up by 65536, so it can add at most one to the shifted
        // result. The outcome is close to (n - m) * b: for s = 0 and b = 0x8000, m = 0 and n =
        // 32769, and 32769 * 32768 >> 16 is 0x4000.
        return (((n - m) * b) + m) >> 16;
    }
    // The test for full comes first because it would make the divisor 0; a full source therefore
    // gives full even over a black backdrop. The scaled backdrop reaches 0xFFFF0000, which fits
    // unsigned 32 bits but not signed.
    case 11: return s == F ? F : std::min((b * 65536) / (F - s), F);
    // Here a source of 0 would be the divisor. For small sources the quotient passes 0xFFFF and
    // the difference turns negative, hence the maximum with 0.
    case 12: return s == 0 ? 0 : std::max(F - ((F - b) * 65536) / s, std::int64_t{0});
    case 13: return s == F ? F : std::min((b * b) / (F - s), F);
    // Kind 13 with the operands exchanged, so the guard against a zero divisor is on the backdrop.
    case 14: return b == F ? F : std::min((s * s) / (F - b), F);
    case 15: return std::min(s + b, F);
    case 16: return std::max(s + b - F, std::int64_t{0});
    // l acts as a signed shift around 0x7FFF: l = 0x6FFF lowers the backdrop by 0x1000, and l =
    // 0x7FFF leaves it alone. The source colour plays no part.
    case 17: return l < 0x7FFF ? std::max(b - (0x7FFF - l), std::int64_t{0}) : std::min(b + (l - 0x7FFF), F);
    case 18: {
        // The product is truncated before it is added or subtracted. The two sides are not
        // symmetric: l = 0 gives 1.75 * 32767 = 57342.25, so 57342, while l = 0xFFFF gives 1.75 *
        // 32768 = 57344.
        const auto z = static_cast<std::int64_t>(1.75 * static_cast<double>(l < 0x7FFF ? 0x7FFF - l : l - 0x7FFF));
        return l < 0x7FFF ? std::max(b - z, std::int64_t{0}) : std::min(b + z, F);
    }
    case 19: return b;
    default: return s;
    }
}

TEST(BlendColourRule, MatchesTheFormulasOnTheExtremesAndRandomPairs) {
    std::mt19937 rng_engine(7);
    // The generator's own result type may be wider than 32 bits; the cast keeps the pairs and the
    // list of l values in u32.
    auto rng = [&] { return static_cast<u32>(rng_engine()); };
    std::vector<std::pair<u32, u32>> pairs;
    for (u32 s : kExtremes)
        for (u32 b : kExtremes) pairs.emplace_back(s, b);
    for (int i = 0; i < 4000; ++i) pairs.emplace_back(rng() & 0xFFFF, rng() & 0xFFFF);
    for (int kind = 0; kind <= 19; ++kind) {
        for (auto [s, b] : pairs) {
            // In the literal rules l matters to kinds 17 and 18 alone; for the other kinds these
            // rounds show that it has no influence.
            for (u32 l : {s, b, u32{0x7FFF}, u32{0}, u32{0xFFFF}}) {
                // The literal side is signed and 64 bits wide, so a difference that wrapped in u32
                // cannot pass as equal to a negative one.
                ASSERT_EQ(ColourRule(kind, s, b, l), LiteralRule(kind, s, b, l))
                    << kBlendNames[static_cast<std::size_t>(kind)] << " S=" << s << " B=" << b << " L=" << l;
            }
        }
    }
}

TEST(BlendColourRule, QuotientIsExactForEveryDivisor) {
    std::mt19937 rng(11);
    for (std::uint64_t d = 1; d <= 0xFFFF; ++d) {
        // Quotients go wrong next to exact multiples, so each divisor is tried just below, on and
        // above them. For d = 3, 196604 gives 65534, 196605 gives 65535, and 196608 gives 65536,
        // which clamps to 65535. The last entry is reduced modulo 65536 * d so that its quotient
        // stays below the clamp; a plain random numerator over a small divisor would nearly always
        // hit it.
        const std::uint64_t candidates[] = {0,
                                            d - 1,
                                            d,
                                            d + 1,
                                            65534 * d,
                                            65535 * d - 1,
                                            65535 * d,
                                            65535 * d + 1,
                                            65536 * d - 1,
                                            65536 * d,
                                            0xFFFF0000,
                                            0xFFFFFFFF,
                                            rng(),
                                            rng() % (65536 * d)};
        for (std::uint64_t n : candidates) {
            if (n > 0xFFFFFFFF) continue;
            const auto n32 = static_cast<u32>(n);
            // The numerator is passed both as an integer and as a float. A float keeps 24
            // significant bits, so 0xFFFFFFFF arrives there as 4294967296; the quotient must still
            // be the exact whole-number one.
            ASSERT_EQ(ClampedQuotient(n32, static_cast<float>(n32), static_cast<u32>(d)),
                      std::min<std::uint64_t>(n / d, 0xFFFF))
                << n << " / " << d;
        }
    }
}

TEST(BlendColourRule, WorkedNumbers) {
    // Starts at 1 because 0 stays 0; from there b * 0xFFFF >> 16 is b - 1.
    for (u32 b = 1; b <= 0xFFFF; b += 97) EXPECT_EQ(Multiply(0xFFFF, b), b - 1) << "white multiply lowers by one";
    EXPECT_EQ(Dodge(0xFFFE, 0xFFFF), 0xFFFFu) << "quotient 65535 x 65536 clamps";
    EXPECT_EQ(Burn(1, 0), 0u) << "quotient beyond 0xFFFF gives 0, not a wrapped difference";
    EXPECT_EQ(Burn(0, 0x1234), 0u);
    EXPECT_EQ(Reflect(0xFFFF, 5), 0xFFFFu);
    EXPECT_EQ(Glow(5, 0xFFFF), 0xFFFFu);
    EXPECT_EQ(Reflect(0xFFFE, 0xFFFF), 0xFFFFu);
    for (u32 s = 0; s <= 0xFFFF; ++s) ASSERT_EQ(SoftLight(s, 0x8000), 0x4000u) << s;
    EXPECT_EQ(SoftLight(0, 0xFFFF), 0xFFFEu) << "over white, close to 0xFFFF - S";
    EXPECT_EQ(Negation(0xFFFF, 0xFFFF), 0u);
    EXPECT_EQ(Texturize2(0, 0xFFFF), 0xFFFFu - 57342u) << "z = trunc(1.75 * 0x7FFF)";
    EXPECT_EQ(Texturize2(0, 0x8000), 0u);
    EXPECT_EQ(Texturize2(0xFFFF, 0x1000), 0x1000u + 57344u);
    EXPECT_EQ(ColourRule(19, 0x1234, 0x5678, 0), 0x5678u);
    EXPECT_EQ(ColourRule(99, 0x1234, 0x5678, 0), 0x1234u) << "unknown kinds take the source";
}

TEST(BlendSteps, MaskOpacityAndOutputMix) {
    // Opacity counts in 256ths with 256 as full: 0xFFFF * 128 >> 8 is 0x7FFF, and 256 changes
    // nothing.
    EXPECT_EQ(EffectiveAlpha(0xFFFF, 128), 0x7FFFu);
    EXPECT_EQ(EffectiveAlpha(0xFFFF, 256), 0xFFFFu);
    // Full alpha under a full mask still loses one to the shift.
    EXPECT_EQ(MaskedAlpha(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF), 0xFFFEu);
    EXPECT_EQ(MaskedAlpha(0xFFFF, 0, 0, 0), 0u);
    // a = 0 still truncates twice: every channel from 1 up drops by one.
    for (u32 b : kExtremes) EXPECT_EQ(Mix(0xFFFF, b, 0, 0x1234), b >= 1 ? b - 1 : 0) << b;
    EXPECT_EQ(Mix(0, 0, 0xFFFF, 0x8000), 0x7FFFu);
    // 65537 * 65535 is 0xFFFFFFFF, the largest 32-bit value, so this input just avoids wrapping
    // and shifts down to 0xFFFF. With 65535 the product is 0xFFFE0001 and gives 0xFFFE, so
    // clamping the colour first would lose white.
    EXPECT_EQ(MixUnclamped(0, 0, 0xFFFF, 65537), 0xFFFFu) << "the unclamped brightest case is white";
    EXPECT_EQ(MixUnclamped(0, 0, 0xFFFF, 65536), 0xFFFFu);
    EXPECT_EQ(MixUnclamped(0, 0, 0xFFFF, 65535), 0xFFFEu);
    for (u32 b : kExtremes)
        for (u32 x : kExtremes)
            EXPECT_EQ(MixUnclamped(0x1234, b, 0xFFFF - 0x1234, x), Mix(0x1234, b, 0xFFFF - 0x1234, x));
}

struct CompositeCase {
    const char* what;
    int kind;
    Pixel src, dst;
    u32 opacity;
    bool keepAlpha;
    Pixel expected;
};

TEST(CompositePixel, WorkedMerges) {
    // The result alpha is dA + h, where h is the part of the source alpha that fits into the
    // transparency left. Over a destination of alpha 0 the source colour stands in as the
    // backdrop, so kind 1 multiplies the source by itself: 0x8000 gives 0x4000 before the final
    // mix. For kind 34 the alpha becomes 0, yet a partial backdrop is truncated when B is formed
    // and again in the mix: 0x1000, 0x0FFF, 0x0FFE.
    const CompositeCase cases[] = {
        {"half red over opaque black",
         0,
         {0x8000, 0, 0, 0xFFFF},
         {0, 0, 0, 0xFFFF},
         256,
         false,
         {0x7FFF, 0, 0, 0xFFFF}},
        {"onto transparency: h = 0xFFFE, B = S",
         0,
         {0x1000, 0x2000, 0xFFFF, 0xFFFF},
         {9, 9, 9, 0},
         256,
         false,
         {0x0FFF, 0x1FFF, 0xFFFE, 0xFFFE}},
        {"a = 0 lowers an opaque pixel by one",
         0,
         {5, 5, 5, 0},
         {0x100, 0xFFFF, 0xFF, 0xFFFF},
         256,
         false,
         {0xFF, 0xFFFE, 0xFE, 0xFFFF}},
        {"a = 0 onto transparency: source colour less one, alpha 0",
         0,
         {0x1234, 0xFFFF, 0, 0},
         {7, 7, 7, 0},
         256,
         false,
         {0x1233, 0xFFFE, 0, 0}},
        {"multiply over transparency squares the source",
         1,
         {0x8000, 0xFFFF, 0x100, 0xFFFF},
         {0, 0, 0, 0},
         256,
         false,
         {((0x4000u * 0xFFFFu) >> 8) >> 8, ((0xFFFEu * 0xFFFFu) >> 8) >> 8, 0, 0xFFFE}},
        {"keepAlpha leaves the alpha",
         0,
         {0x8000, 0x8000, 0x8000, 0xFFFF},
         {0, 0, 0, 0x1234},
         256,
         true,
         {0x7FFF, 0x7FFF, 0x7FFF, 0x1234}},
        {"layer mask kind hides itself; a partial backdrop truncates twice",
         34,
         {0, 0, 0, 0xFFFF},
         {0x1000, 0x1000, 0x1000, 0x8000},
         256,
         false,
         {0x0FFE, 0x0FFE, 0x0FFE, 0x8000}},
        {"unknown kind mixes as Normal",
         77,
         {0x8000, 0, 0, 0xFFFF},
         {0, 0, 0, 0xFFFF},
         256,
         false,
         {0x7FFF, 0, 0, 0xFFFF}},
        {"smooth lum brightest is white",
         30,
         {0, 0, 0, 0xFFFF},
         {0, 0, 0, 0xFFFF},
         256,
         false,
         {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
        {"smooth lum brightest over transparency",
         31,
         {0, 0, 0, 0xFFFF},
         {0, 0, 0, 0},
         256,
         false,
         {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFE}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompositePixel(c.kind, c.src, c.dst, c.opacity, c.keepAlpha), c.expected) << c.what;
}

TEST(CompositePixel, PartialDestinationMixesTheBackdrop) {
    // dA = 0x8000, a = 0xFFFF: h = (0x7FFF * 0xFFFF) >> 16 = 0x7FFE; B from t = h, u = 0xFFFF - h.
    const Pixel out = CompositePixel(3, {0xFFFF, 0, 0x8000, 0xFFFF}, {0, 0xFFFF, 0x8000, 0x8000}, 256, false);
    const u32 h = 0x7FFE, u = 0xFFFF - h;
    // Red is 0 in the destination and green 0 in the source, so each backdrop value has one term:
    // br = 0x7FFD from weight h, and bg = 0x8000 from weight u = 0x8001.
    const u32 br = ((h * 0xFFFF) >> 8) >> 8, bg = ((u * 0xFFFF) >> 8) >> 8;
    // Kind 3 takes the smaller value, and the source's red is full, so the backdrop's red comes
    // through. At a = 0xFFFF the mix gives the backdrop no weight but still takes one off, leaving
    // 0x7FFC.
    EXPECT_EQ(out.r, Mix(0, br, 0xFFFF, std::min(0xFFFFu, br)));
    EXPECT_EQ(out.g, Mix(0, bg, 0xFFFF, 0u));
    EXPECT_EQ(out.a, 0x8000u + h);
}

struct ShapeCase {
    const char* what;
    int kind;
    Rgb s;
    u32 a;
    // The backdrop colour; among the rows below it shows in the results of kinds 27, 28 and 32.
    Rgb d;
    // The source's colour and alpha after shaping, before any merge with a destination.
    Shaped expected;
};

TEST(ShapeAlpha, WorkedNumbers) {
    const Rgb grey{0x8000, 0x8000, 0x8000};
    // Three different channels, so an exchange of channels would show in the result.
    const Rgb dark{0x1000, 0x2000, 0x3000};
    // Several rows scale the distance of alpha from 0x7FFF. Kind 26 doubles it: alpha 0x4000 is
    // 0x3FFF short, so each channel drops by 0x7FFE. Kind 27 moves D by 1.75 times it. Kind 29
    // takes four times the shortfall off alpha: at 0x7000 that is 4 * 0xFFF = 0x3FFC, leaving
    // 0x3004, while at 0x6000 it is 0x7FFC, more than the alpha, so the result is 0. Kind 28
    // doubles it first, then embosses D by 1.75 times the shaped source's own distance from
    // 0x7FFF.
    const ShapeCase cases[] = {
        {"filter on transparency lays white", 20, grey, 0, dark, {kWhite, 0xFFFF}},
        {"filter on opaque lays nothing", 20, grey, 0xFFFF, dark, {kWhite, 0}},
        {"black outline in the fringe", 21, grey, 0x8000, dark, {kBlack, 0xFFFF}},
        {"black outline leaves the body", 21, grey, 0xFF00, dark, {grey, 0xFF00}},
        {"black outline leaves transparency", 21, grey, 0, dark, {grey, 0}},
        {"tint 1 below 0x2FFF inverts", 22, grey, 0x1000, dark, {grey, 0xEFFF}},
        {"tint 1 from 0x2FFF", 22, grey, 0x2FFF, dark, {grey, 0x2FFF}},
        {"tint 1 above", 22, grey, 0xFFFF, dark, {grey, 0x2FFF}},
        {"tint 1 transparent", 22, grey, 0, dark, {grey, 0}},
        {"tint 2 from 0x2FFF", 23, grey, 0x2FFF, dark, {grey, 0x7FFF}},
        {"tint 2 below", 23, grey, 0x2FFE, dark, {grey, 0xD001}},
        {"invert", 24, grey, 0x1000, dark, {grey, 0xEFFF}},
        {"invert keeps transparency", 24, grey, 0, dark, {grey, 0}},
        {"shader", 25, dark, 0x4000, grey, {{0x4000, 0x4000, 0x4000}, 0xFFFF}},
        {"shader colour darkens by 0x7FFE", 26, {0x8000, 0x7FFE, 0x0001}, 0x4000, grey, {{2, 0, 0}, 0xFFFF}},
        {"shader colour brightens to white", 26, {0, 1, 0x8000}, 0xFFFF, grey, {kWhite, 0xFFFF}},
        {"shader colour at half", 26, dark, 0x7FFF, grey, {dark, 0xFFFF}},
        {"shader texture at full: D raised by 57344", 27, kBlack, 0xFFFF, dark, {{0xF000, 0xFFFF, 0xFFFF}, 0xFFFF}},
        {"shader texture at full, dark D", 27, kBlack, 0xFFFF, {0x100, 0, 0x1FFF}, {{0xE100, 57344, 0xFFFF}, 0xFFFF}},
        {"shader texture transparent", 27, grey, 0, dark, {grey, 0}},
        {"highlight texture below half: alpha drops, emboss of D",
         28,
         {0, 0, 0},
         0x7000,
         {0xFFFF, 0xE000, 0x100},
         {{0xFFFF - 57342, 0xE000 - 57342, 0}, 0x7000 - 0x1FFE}},
        {"highlight texture above half brightens then embosses",
         28,
         {0x7FFF, 0x7FFF, 0x7FFF},
         0xFFFF,
         {0x1000, 0, 0},
         {{0x1000 + 57344, 57344, 57344}, 0xFFFF}},
        {"smooth: k exceeds a", 29, grey, 0x6000, dark, {grey, 0}},
        {"smooth: k below a", 29, grey, 0x7000, dark, {grey, 0x3004}},
        {"smooth: half and above is full", 29, grey, 0x7FFF, dark, {grey, 0xFFFF}},
        {"overlay outline on transparency is white", 32, grey, 0, dark, {kWhite, 0xFFFF}},
        {"overlay outline fringe shows D", 32, grey, 0x8000, dark, {dark, 0xFFFF}},
        {"overlay outline body unchanged", 32, grey, 0xFF00, dark, {grey, 0xFF00}},
        {"highlight at 0x7F00 unchanged", 33, grey, 0x7F00, dark, {grey, 0x7F00}},
        {"highlight above 0x7F00 vanishes", 33, grey, 0x7F01, dark, {grey, 0}},
        {"layer mask never shows", 34, grey, 0xFFFF, dark, {grey, 0}},
        {"luminance alpha of white", 35, kWhite, 0x10, dark, {kWhite, 0xFFFF}},
        {"luminance alpha of black", 35, kBlack, 0xFFFF, dark, {kWhite, 0}},
        {"luminance alpha invert", 36, {0x3000, 0x6000, 0x9000}, 0, dark, {kBlack, 0xFFFF - 0x6000}},
    };
    for (const auto& c : cases) EXPECT_EQ(ShapeAlpha(c.kind, c.s, c.a, c.d), c.expected) << c.what;
}

TEST(ShapeAlpha, SmoothLumInDoublePrecision) {
    // Alpha below 0x1FFF loses eight times its shortfall; at 0x1FFF it is full.
    EXPECT_EQ(ShapeAlpha(30, kBlack, 0x1000, kBlack).a, 0u);
    // The shaped alpha jumps here: one step lower it is 0x1FFE - 8 = 0x1FF6.
    EXPECT_EQ(ShapeAlpha(30, kBlack, 0x1FFF, kBlack).a, 0xFFFFu);
    EXPECT_EQ(ShapeAlpha(30, kBlack, 0x1FFE, kBlack).a, 0x1FF6u);
    // The brightest channel reaches 65537 and is left unclamped.
    EXPECT_EQ(ShapeAlpha(30, kBlack, 0xFFFF, kBlack).s.r, 65537u);
    // Every channel and alpha against the formula written out in double precision.
    for (int kind : {30, 31}) {
        for (u32 a : kExtremes) {
            for (u32 v : kExtremes) {
                // At a = 0xFFFF the factor is 32768 * 0.0000305185, slightly more than 1, which is
                // how a black channel ends at 65537. At a = 0x7FFF it is 0 and the channel is
                // unchanged. Below that, kind 31 uses half the strength of kind 30, so at a = 0 it
                // removes about half of a channel instead of the whole.
                const double f = a > 0x7FFF
                    ? (a - 0x7FFF) * 0.00003051850947599719
                    : (0x7FFF - a) * (kind == 30 ? 0.00003051850947599719 : 0.000015259021896696422);
                const double dv = v;
                const double brightened = (0xFFFF - dv) * f;
                const double darkened = dv * f;
                // The sum is truncated once, at the end. Rounding to whole numbers earlier, or
                // working in float, could move a channel by one, and the comparison is exact.
                const auto expected = static_cast<u32>(a > 0x7FFF ? brightened + dv : dv - darkened);
                ASSERT_EQ(ShapeAlpha(kind, {v, v, v}, a, kBlack).s.r, expected) << kind << " a=" << a << " v=" << v;
            }
        }
    }
    // Darkening at a = 0 takes the whole channel.
    EXPECT_EQ(ShapeAlpha(30, kWhite, 0, kBlack).s.r, 0u);
    EXPECT_EQ(ShapeAlpha(30, kWhite, 0, kBlack).a, 0u);
}

TEST(ViewPixel, TexturizeThreeAndOpaqueMix) {
    const Rgb v{0x1000, 0x2000, 0x3000};
    const Pixel src{0xFFFF, 0, 0x8000, 0x100};
    // The flag makes kind 19 show the source's colours as if opaque: its alpha of 0x100 is
    // ignored, and each non-zero channel loses one in the mix.
    EXPECT_EQ(ViewPixel(19, src, v, 256, true), (Rgb{0xFFFE, 0, 0x7FFF})) << "current: opaque in its own colours";
    EXPECT_EQ(ViewPixel(19, src, v, 256, false), (Rgb{0x0FFF, 0x1FFF, 0x2FFF})) << "otherwise only truncation";
    // Opacity 128 turns full alpha into 0x7FFF, which leaves the white backdrop a weight of
    // 0x8000; 0xFFFF * 0x8000 >> 16 is 0x7FFF.
    EXPECT_EQ(ViewPixel(0, {0, 0, 0, 0xFFFF}, kWhite, 128, false), (Rgb{0x7FFF, 0x7FFF, 0x7FFF}));
    // Every kind in the view is the merge over an opaque destination, kind 19 apart.
    std::mt19937 rng_engine(3);
    auto rng = [&] { return static_cast<u32>(rng_engine()); };
    for (int kind = 0; kind < kBlendKindCount; ++kind) {
        if (kind == 19) continue;
        for (int i = 0; i < 300; ++i) {
            // Rounds 0 to 100 use the extreme alphas exactly; later ones scramble the low byte,
            // which reaches values around the thresholds that the table does not hold.
            const Pixel s{rng() & 0xFFFF, rng() & 0xFFFF, rng() & 0xFFFF,
                          kExtremes[i % 9] ^ (i > 100 ? rng() & 0xFF : 0u)};
            const Rgb d{rng() & 0xFFFF, rng() & 0xFFFF, rng() & 0xFFFF};
            // The destination alpha is fixed at 0xFFFF because a view pixel carries no alpha of
            // its own; for the same reason just the three colours are compared.
            const Pixel merged = CompositePixel(kind, s, {d.r, d.g, d.b, 0xFFFF}, 256, false);
            ASSERT_EQ(ViewPixel(kind, s, d, 256, false), (Rgb{merged.r, merged.g, merged.b})) << kind;
        }
    }
}

}  // namespace
}  // namespace orv::blend
