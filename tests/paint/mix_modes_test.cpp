/*
 * Checks the brush mix modes against 16-bit values worked out by hand. The pixel tests pass a
 * destination and a source to BrushMix along with parameters holding the amount, its inverse, a
 * shift and the bank colours. Grey inputs make R, G and B equal, so one expected number serves for
 * a channel and the source average is simply the grey level. Results are compared bit for bit, so
 * a change in rounding or in the order of multiply and shift fails here.
 */
#include <gtest/gtest.h>

#include <set>

#include "paint/mix_modes.h"

namespace orv::test {
namespace {

// Banks: colour k has R = 0x1000 * (k + 1), G = 0x2000 * (k + 1), B = 0x0100 * (k + 1).
constexpr std::uint16_t kBanks[16] = {0x1000, 0x2000, 0x3000, 0x4000, 0x2000, 0x4000, 0x6000, 0x8000,
                                      0x0100, 0x0200, 0x0300, 0x0400, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

// The two weights add up to 255 while the fade divides by 256, so even an unchanged colour loses a
// little: 0x4000 comes out as (255 * 0x4000) >> 8 = 0x3FC0.
MixParameters Params(std::uint32_t amount, int shift = 0) { return {amount, 255 - amount, shift, kBanks}; }
MixPixel Grey(std::uint32_t v, std::uint32_t a = 0xFFFF) { return {v, v, v, a}; }

TEST(MixModeTable, CodesAreUniqueAndUnknownCodesPaintAsNormal) {
    std::set<int> codes;
    for (const auto& e : kMixModes) {
        EXPECT_TRUE(codes.insert(e.code).second) << e.code;
        // The address must match too: the lookup returns the entry inside kMixModes, not a copy.
        EXPECT_EQ(FindMixMode(e.code), &e);
        EXPECT_FALSE(e.label.empty());
    }
    // The positive codes other than 0 sit just outside the runs of modes tested below: 31 and 49
    // around 32..48, 248 and 263 around 249..262, 294 and 296 around 295.
    for (int code : {0, 31, 49, 248, 263, 294, 296, -1}) {
        EXPECT_EQ(FindMixMode(code), nullptr) << code;
        EXPECT_EQ(MixFunctionOf(code), mix::Normal) << code;
    }
}

// Every per-channel mode on d = 0x8000, x = 0x4000 with MixAmount 200; the values are worked
// from the formulas by hand, then faded: (m * 200 + 55 * x) >> 8.
TEST(MixModes, PerChannelModesAreFadedTowardsTheSource) {
    struct Case {
        int code;
        std::uint32_t faded;
    };
    // Mode 33 multiplies: m = (0x8000 * 0x4000) >> 16 = 0x2000, and (0x2000 * 200 + 55 * 0x4000)
    // >> 8 = 0x26C0. An m of 0 leaves only the source share, 0x0DC0, and an m equal to the source
    // gives 0x3FC0.
    const Case cases[] = {{33, 0x26C0}, {34, 0x8AC0}, {35, 0x3FC0}, {36, 0x71C0}, {37, 0x3FC0},  {38, 0xA3C0},
                          {39, 0x71C0}, {40, 0x3FC1}, {41, 0x3FC0}, {42, 0x3FC0}, {43, 0x9315},  {44, 0x0DC0},
                          {45, 0x506A}, {46, 0x26C0}, {47, 0xA3C0}, {48, 0x0DC0}, {261, 0x506A}, {262, 0x0DC0}};
    for (const Case& c : cases) {
        const MixResult m = BrushMix(c.code, Grey(0x8000, 0x1234), Grey(0x4000, 0x5678), Params(200));
        EXPECT_EQ(m.R, c.faded) << c.code;
        EXPECT_EQ(m.G, c.faded) << c.code;
        EXPECT_EQ(m.B, c.faded) << c.code;
        // Alpha comes from the source and is not faded; the destination alpha of 0x1234 must not
        // show through.
        EXPECT_EQ(m.As, 0x5678u) << c.code;
    }
}

TEST(MixModes, WorkedEdgeValues) {
    // multiply: (0xFF00 * 0x8000) >> 16 = 0x7F80, faded at 255: 0x7F00.
    EXPECT_EQ(BrushMix(33, Grey(0xFF00), Grey(0x8000), Params(255)).R, 0x7F00u);
    // darken at amount 0 is the plain source at 255/256, whatever d is.
    for (std::uint32_t d : {0u, 0x1234u, 0xFFFFu})
        EXPECT_EQ(BrushMix(35, Grey(d), Grey(0x8000), Params(0)).R, (255u * 0x8000) >> 8);
    // The shared rules take the source first: (x, d).
    EXPECT_EQ(kit::rules::Dodge(0xFFFE, 0x8000), 0xFFFFu);  // 2^31 before the limit
    // At a source of 0xFFFF the usual dodge quotient has a zero divisor, as burn's has at 0, so
    // the results there are fixed: full for Dodge, 0 for Burn.
    EXPECT_EQ(kit::rules::Dodge(0xFFFF, 0x1234), 0xFFFFu);
    EXPECT_EQ(kit::rules::Burn(1, 0), 0u);
    EXPECT_EQ(kit::rules::Burn(0, 0x1234), 0u);
    EXPECT_EQ(kit::rules::Reflect(0xFFFF, 0x8000), 0xFFFFu);
    EXPECT_EQ(kit::rules::Glow(0x10, 0xFFFF), 0xFFFFu);
    // The sum 0x1FFFE is 0xFFFF over full scale, and that excess is taken off full scale, leaving
    // 0.
    EXPECT_EQ(kit::rules::Negation(0xFFFF, 0xFFFF), 0u);
    EXPECT_EQ(kit::rules::Subtract(0x200, 0x100), 0u);
    EXPECT_EQ(kit::rules::Add(0xFFFF, 0xFFFF), 0xFFFFu);
    // normal passes the source through exactly, alpha included.
    const MixResult n = BrushMix(32, Grey(1), MixPixel{1, 2, 3, 4}, Params(0));
    // A faded R would be (1 * 255) >> 8 = 0, so getting 1 back shows that mode 32 skips the fade.
    EXPECT_EQ((std::array{n.R, n.G, n.B, n.As}), (std::array<std::uint32_t, 4>{1, 2, 3, 4}));
}

TEST(MixModes, BankModesChooseByTheSourceAverage) {
    const auto p = Params(255);
    // With amount 255 the inverse is 0, so the source drops out and only the bank colour times
    // 255/256 remains. The second parameter has no effect on the result.
    auto faded = [](std::uint32_t bank, std::uint32_t) { return (bank * 255) >> 8; };
    struct Case {
        int code;
        std::uint32_t L;
        int bank;  // -1: keep the destination
    };
    // Neighbouring levels pin the exact switch points: mode 249 changes bank between 0x7FFE and
    // 0x7FFF, mode 250 at 0x5555, mode 251 at 0x3FFF and 0xBFFF.
    const Case cases[] = {{249, 0x7FFE, 0}, {249, 0x7FFF, 1},  {250, 0x5554, 0},  {250, 0x5555, 1},  {250, 0xAAAA, 2},
                          {251, 0x3FFE, 0}, {251, 0x3FFF, 1},  {251, 0xBFFE, 2},  {251, 0xBFFF, 3},  {253, 0x7FFE, 0},
                          {254, 0x8000, 0}, {255, 0x4FFE, 0},  {255, 0xC000, 1},  {259, 0x2FFF, 0},  {259, 0x3000, -1},
                          {260, 0xDFFF, 0}, {260, 0xDFFE, -1}, {256, 0x4FFE, -1}, {257, 0xC000, -1}, {258, 0x4FFE, -1},
                          {258, 0xC000, -1}};
    const MixPixel D{0x1111, 0x2222, 0x3333, 0x4444};
    for (const Case& c : cases) {
        const MixResult m = BrushMix(c.code, D, Grey(c.L, 0x9999), p);
        if (c.bank < 0) {
            // Keeping means the destination comes back whole, alpha included and without the
            // 255/256 loss.
            EXPECT_EQ((std::array{m.R, m.G, m.B, m.As}), (std::array<std::uint32_t, 4>{0x1111, 0x2222, 0x3333, 0x4444}))
                << c.code;
        } else {
            EXPECT_EQ(m.R, faded(kBanks[c.bank], c.L)) << c.code << " " << c.L;
            // Banks are stored by channel, four R, then four G, then four B, hence the offset of
            // 8. Bank 1 has R = kBanks[1] = 0x2000, which fades to 0x1FE0.
            EXPECT_EQ(m.B, faded(kBanks[8 + c.bank], c.L)) << c.code << " " << c.L;
            EXPECT_EQ(m.As, 0x9999u);
        }
    }
    // The other branches: D faded, S faded, and 255/256 of the source unfaded.
    const auto q = Params(100);
    // Amount 100 gives the weights 100 and 155, so both terms count and swapping them would change
    // the result.
    EXPECT_EQ(BrushMix(253, D, Grey(0x8000), q).R, (0x1111u * 100 + 155u * 0x8000) >> 8);
    EXPECT_EQ(BrushMix(254, D, Grey(0x7FFF), q).G, (0x2222u * 100 + 155u * 0x7FFF) >> 8);
    EXPECT_EQ(BrushMix(255, D, Grey(0x8000), q).R, (0x8000u * 255) >> 8);
    for (int code : {256, 257, 258}) EXPECT_EQ(BrushMix(code, D, Grey(0x8000), q).R, (0x8000u * 255) >> 8) << code;
}

TEST(MixModes, BankGradientRunsThroughThreeBanks) {
    const auto p = Params(255);
    auto faded = [](std::uint32_t v) { return (v * 255) >> 8; };
    // The levels 0, 0x7FFF and 0xFFFF must hit banks 0, 1 and 2 exactly; a blend weight one step
    // short would already show in the result.
    EXPECT_EQ(BrushMix(252, Grey(0), Grey(0), p).R, faded(0x1000));
    EXPECT_EQ(BrushMix(252, Grey(0), Grey(0x7FFF), p).R, faded(0x2000));
    EXPECT_EQ(BrushMix(252, Grey(0), Grey(0xFFFF), p).R, faded(0x3000));
    // Half way up the lower half: t = (2 * 0x4000) >> 8 = 128.
    EXPECT_EQ(BrushMix(252, Grey(0), Grey(0x4000), p).G, faded((0x4000 * 128 + 0x2000 * 128) >> 8));
}

TEST(MixModes, BitPosterizeUsesTheShiftModulo32) {
    // The shift clears that many low bits: 0xABCD with 12 leaves 0xA000. A shift of -1 counts as
    // 31, which clears all 16 bits, and a shift of 0 returns the source unfaded even though the
    // amount is 0.
    for (auto [shift, out] : {std::pair{12, 0xA000u}, {16, 0u}, {-1, 0u}, {0, 0xABCDu}, {4, 0xABC0u}}) {
        const MixResult m = BrushMix(295, Grey(0), Grey(0xABCD), Params(0, shift));
        EXPECT_EQ(m.R, out) << shift;
    }
}

TEST(MixModes, KeepReturnsTheDestinationAlpha) {
    // A source average of 0 is in the range where mode 256 keeps the destination. A fade at amount
    // 128 would have turned R = 5 into 2.
    const MixResult m = BrushMix(256, MixPixel{5, 6, 7, 0x1234}, Grey(0, 0xFFFF), Params(128));
    EXPECT_EQ(m.As, 0x1234u);
    EXPECT_EQ(m.R, 5u);
}

}  // namespace
}  // namespace orv::test
