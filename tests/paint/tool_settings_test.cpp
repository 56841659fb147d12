/*
 * Checks how the setters turn caller values into the stored tool state, including the derived
 * numbers: inverses, shifts, scale tables and rotation factors. Most tests call a setter and then
 * read the state directly. Out-of-range input is covered too, since some values are cut to a byte,
 * some are clamped and some leave an earlier result in place. SetTool comes last in its test
 * because it resets part of what the other setters stored.
 */
#include <cmath>

#include "paint/tool_settings.h"
#include "paint_fixture.h"

namespace orv::test {
namespace {

using ToolSettingsTest = PaintTest;

TEST_F(ToolSettingsTest, SettersStoreTheLowByteAndTheDerivedValues) {
    ORV_SetColor(300, 0, 255);
    // 300 & 0xFF = 44 = 0x2C, which is then moved to the high byte.
    EXPECT_EQ(state().tool.Color.R, 0x2C00);
    EXPECT_EQ(state().tool.Color.B, 0xFF00);
    EXPECT_EQ(state().tool.Color.A, 0xFFFF);

    // Arguments come colour by colour but are stored channel by channel: channel c of colour k
    // goes to index 4 * c + k. The tenth argument, R of colour 3, therefore lands at index 3.
    ORV_SetColorBanks(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    const auto& b = state().tool.ColorBanks;
    EXPECT_EQ(b[0], 0x0100);   // R0
    EXPECT_EQ(b[3], 0x0A00);   // R3
    EXPECT_EQ(b[4], 0x0200);   // G0
    EXPECT_EQ(b[11], 0x0C00);  // B3
    EXPECT_EQ(b[15], 0xFFFF);

    // The scale is percent * 128 / 100 rounded down: 99 gives 126.72, stored as 126.
    for (auto [percent, scale] : {std::pair{50, 64}, {99, 126}, {100, 128}}) {
        ORV_SetAlpha(percent);
        EXPECT_EQ(state().tool.AlphaScale, scale) << percent;
    }
    ORV_SetDensity(0);
    EXPECT_EQ(state().tool.Density, -1);
    // Storing one less, as happens with 0, would overflow a signed int here, so the lowest value
    // stays as it is.
    ORV_SetDensity(INT32_MIN);  // no overflow
    EXPECT_EQ(state().tool.Density, INT32_MIN);
}

TEST_F(ToolSettingsTest, InversesFollowOnlyPositiveStrengths) {
    ORV_SetBlendStrength(100);
    EXPECT_EQ(state().tool.BlendInverse, 156);
    ORV_SetBlendStrength(0);
    EXPECT_EQ(state().tool.BlendStrength, 0);
    // The strength becomes 0 but the inverse keeps 256 - 100 from the previous call. Code that
    // reads the inverse must therefore look at the strength first.
    EXPECT_EQ(state().tool.BlendInverse, 156);
    ORV_SetBlendPrimaryColorStrength(56);
    EXPECT_EQ(state().tool.PrimaryInverse, 200);
    ORV_SetBlendPrimaryColorStrength(-5);
    EXPECT_EQ(state().tool.PrimaryInverse, 200);
}

TEST_F(ToolSettingsTest, MixModeDerivesInverseAndShift) {
    struct Case {
        int amount, inverse, shift;
    };
    // The inverse is 255 - amount. The shifts match (amount - 127) / 8 rounded down: 200 gives 73
    // / 8 = 9, and 0 gives -127 / 8 = -16, where cutting towards zero would give -15.
    for (const Case c : {Case{0, 255, -16}, {127, 128, 0}, {128, 127, 0}, {200, 55, 9}, {255, 0, 16}}) {
        ORV_SetMixMode(40, c.amount);
        EXPECT_EQ(state().tool.MixInverse, c.inverse) << c.amount;
        EXPECT_EQ(state().tool.MixShift, c.shift) << c.amount;
    }
    ORV_SetMixMode(40, INT32_MIN);  // defined for any amount
    EXPECT_EQ(state().tool.MixMode, 40);
}

TEST_F(ToolSettingsTest, ScaleTableResamplesTheTip) {
    ORV_SetSize(10);
    ORV_SetScaleSize(4);
    EXPECT_EQ(state().tool.ScaleSize, 4);
    // Entries match the middle of each target step: (i + 0.5) * 10 / 4 gives 1.25, 3.75, 6.25 and
    // 8.75, cut to whole numbers.
    EXPECT_EQ((std::vector<int>(state().tool.ScaleTable.begin(), state().tool.ScaleTable.begin() + 4)),
              (std::vector<int>{1, 3, 6, 8}));
    ORV_SetScaleSize(10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(state().tool.ScaleTable[static_cast<std::size_t>(i)], i);
    // The scale size is held between 1 and the tool size, with 999 as the upper limit even for a
    // tool of 1000.
    ORV_SetScaleSize(0);
    EXPECT_EQ(state().tool.ScaleSize, 1);
    ORV_SetScaleSize(50);
    EXPECT_EQ(state().tool.ScaleSize, 10);
    ORV_SetSize(1000);
    ORV_SetScaleSize(1000);
    EXPECT_EQ(state().tool.ScaleSize, 999);
    ORV_SetSize(5000);  // beyond the table: stored as 1000
    EXPECT_EQ(state().tool.Size, 1000);
    ORV_SetSize(0);
    ORV_SetScaleSize(3);  // no tip: nothing to sample
    EXPECT_EQ(state().tool.ScaleSize, 0);
}

TEST_F(ToolSettingsTest, RotationUsesTheShortPi) {
    // The short pi is about 2.65e-6 too small, so a quarter turn misses the right angle by roughly
    // half of that. The cosine keeps this small remainder, while the sine still rounds to 1.0f.
    ORV_SetRotateBrushMode(1, 90);
    EXPECT_EQ(state().tool.RotateSin, 1.0f);
    EXPECT_NEAR(state().tool.RotateCos, 1.27e-6f, 0.02e-6f);
    ORV_SetRotateBrushMode(1, 180);
    EXPECT_EQ(state().tool.RotateSin, static_cast<float>(std::sin(180 * 0.005555555555555556 * 3.14159)));
}

TEST_F(ToolSettingsTest, VariationTablesAreBuiltOncePerToolBufferSize) {
    ORV_CreateImage(nullptr, 8, 8, 16, 0);
    ORV_SetPixColorVary(5);
    ASSERT_TRUE(state().tool.ColorVaryTable.data.present());
    // Three entries per unit of tool buffer size: 16 * 3 = 48, and 60 once the size is 20.
    EXPECT_EQ(state().tool.ColorVaryTable.data.size(), 48u);
    const std::uint8_t* first = state().tool.ColorVaryTable.data.data();
    ORV_SetPixColorVary(5);
    EXPECT_EQ(state().tool.ColorVaryTable.data.data(), first);  // not rebuilt
    ORV_NewSize(nullptr, 8, 8, 20, 0);
    ORV_SetPixColorVary(0);
    // The buffer size has already changed, but a variation of 0 does not trigger the rebuild; the
    // next non-zero call does.
    EXPECT_EQ(state().tool.ColorVaryTable.data.size(), 48u);  // 0 changes nothing
    ORV_SetPixColorVary(3);
    EXPECT_EQ(state().tool.ColorVaryTable.data.size(), 60u);
    // Tables come from the seed: modulus 1000 keeps the low byte, luminance modulus 256.
    ORV_SetPixLumVary(10);
    RandomState r;
    // The generator restarts from the seed, and one draw per entry in table order must reproduce
    // the table.
    SeedGenerator(r, 0);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(state().tool.LumVaryTable.data[static_cast<std::size_t>(i)], Draw(r) % 256);
}

TEST_F(ToolSettingsTest, SetToolResetsModeAndSwitchesAndKeepsMixAmount) {
    MakeImage(8, 8);
    ORV_SetSize(4);
    ORV_SetMixMode(33, 200);
    ORV_TempDisableBlend();
    ORV_SetMaskMakerOn();
    ORV_SetEraseModeOn();
    // Blend strength 64 gives the inverse 192, primary strength 32 gives 224, and a remix of 300
    // keeps only its low byte, 44.
    SetTool(1.0f, 0, 0, 0, 0, 7, 3, 64, 32, 300, 1);
    const ToolSettings& t = state().tool;
    EXPECT_EQ(t.MixMode, 32);
    EXPECT_EQ(t.MixAmount, 200);
    // Amount 200 and its shift of 9 survive from the earlier ORV_SetMixMode call, although the
    // mode itself goes back to 32.
    EXPECT_EQ(t.MixShift, 9);
    EXPECT_EQ(t.TempDisableBlend + t.MaskMakerOn + t.EraseModeOn, 0);
    EXPECT_EQ(t.BlendInverse, 192);
    EXPECT_EQ(t.PrimaryInverse, 224);
    EXPECT_EQ(t.BlendRemix, 300 & 0xFF);
    EXPECT_EQ(t.InvertTip, 1);
    EXPECT_EQ(t.ColorVary, 7);
    EXPECT_EQ(t.DrawingLength, 3);
}

TEST_F(ToolSettingsTest, DrawingLengthCountsDown) {
    state().tool.DrawingLengthLeft = 2;
    ORV_DecDrawingLength();
    EXPECT_EQ(state().tool.DrawingLengthLeft, 1);
    // Counting down from the lowest int would be signed overflow, so the counter has to stop
    // there.
    state().tool.DrawingLengthLeft = INT32_MIN;
    ORV_DecDrawingLength();
    EXPECT_EQ(state().tool.DrawingLengthLeft, INT32_MIN);
}

}  // namespace
}  // namespace orv::test
