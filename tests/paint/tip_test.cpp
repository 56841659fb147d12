#include <cstring>

#include "paint/tip.h"
#include "paint_fixture.h"

namespace orv::test {
namespace {

using TipTest = PaintTest;

TEST_F(TipTest, HardDiscCoversTheCircleOfHalfTheSize) {
    MakeImage(8, 8, 1, 8);
    MakeTool(6);
    // Centre 3, radius 3: truncated distances 0..2 are inside, so the disc leans to the
    // bottom right, where (5, 5) at a distance of 2.8 still counts.
    const char* expected[6] = {"......", ".#####", ".#####", ".#####", ".#####", ".#####"};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(Tip(x, y), expected[y][x] == '#' ? 0xFFFF : 0) << x << "," << y;
    for (int x = 6; x < 8; ++x) EXPECT_EQ(Tip(x, 2), 0);  // beyond the tip: 0
    MakeTool(5);  // radius 2.5: the whole square (at most 2.8, truncated 2) is inside
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(Tip(x, y), 0xFFFF);
    MakeTool(1);
    EXPECT_EQ(Tip(0, 0), 0xFFFF);
}

TEST_F(TipTest, SoftEdgeRampsFromTheCentre) {
    MakeImage(8, 8, 1, 16);
    MakeTool(16, 255);
    EXPECT_EQ(Tip(8, 8), 0xFFFF);
    // d = 4 of radius 8 with the whole radius soft: (8 - 4) / 8 of full.
    EXPECT_EQ(Tip(12, 8), 32767);
    EXPECT_GT(Tip(9, 8), Tip(10, 8));
    EXPECT_GT(Tip(15, 8), 0);
    EXPECT_LT(Tip(15, 8), 0x2000);
    // Half softness: full up to the inner radius 4, then the ramp.
    MakeTool(16, 128);
    EXPECT_EQ(Tip(11, 8), 0xFFFF);
    EXPECT_LT(Tip(12, 8), 0xFFFF);
}

TEST_F(TipTest, InversionAndStrength) {
    MakeImage(8, 8, 1, 16);
    ORV_SetSize(9);
    SetTool(1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(Tip(x, y), 0);  // a hard ring has no width
    SetTool(1.0f, 0, 0, 0, 255, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(Tip(4, 4), 0);      // the centre of a soft ring
    EXPECT_GT(Tip(8, 4), 40000);  // rising towards the rim
    SetTool(0.5f, 0, 0, 0, 0);
    EXPECT_EQ(Tip(4, 4), 32767);
    SetTool(3.0f, 0, 0, 0, 0);  // out of range strengths clamp
    EXPECT_EQ(Tip(4, 4), 0xFFFF);
    SetTool(-1.0f, 0, 0, 0, 0);
    EXPECT_EQ(Tip(4, 4), 0);
}

// The scatter, written out from its description for the small sizes of this test.
std::vector<std::vector<std::uint8_t>> ReferenceScatter(const EngineState& s, int n, int g, int coverage, int fill) {
    const std::size_t side = static_cast<std::size_t>(s.ToolBufferSize), square = static_cast<std::size_t>(n + 25);
    RandomState r;
    SeedGenerator(r, s.random.RandomSeed);
    const std::uint8_t* A = s.random.RandomArrayA.data.data();
    const std::uint8_t* B = s.random.RandomArrayB.data.data();
    std::vector<std::vector<std::uint8_t>> maps;
    for (int k = 0; k < 5; ++k) {
        std::vector<std::uint8_t> map((side + 25) * (side + 25), 255);
        for (std::size_t r0 = 0; r0 < square; r0 += static_cast<std::size_t>(g)) {
            const std::uint8_t* a = A + Draw(r) * ((1000000 - 2 * g) / 32767);
            const std::uint8_t* b = B + Draw(r) * ((1000000 - g) / 32767);
            for (std::size_t c0 = 0; c0 < square; c0 += static_cast<std::size_t>(g)) {
                if (*a++ >= coverage) continue;
                const std::uint8_t v = *b++;
                for (std::size_t i = 0; i < static_cast<std::size_t>(g); ++i)
                    for (std::size_t j = 0; j < static_cast<std::size_t>(g); ++j)
                        if (r0 + i < square && c0 + j < square && *a++ < fill) map[(r0 + i) * side + c0 + j] = v;
            }
        }
        maps.push_back(map);
    }
    return maps;
}

TEST_F(TipTest, GritScatterFollowsTheSeededDraws) {
    ORV_SetRandomSeed(4242);
    MakeImage(8, 8, 1, 12);
    ORV_SetSize(10);
    SetTool(1.0f, 3, 120, 200, 0, 0, 7);
    const auto expected = ReferenceScatter(state(), 10, 3, 120, 200);
    for (int k = 0; k < 5; ++k) {
        const auto& map = state().tip.GritMaps[static_cast<std::size_t>(k)];
        ASSERT_EQ(std::vector<std::uint8_t>(map.data(), map.data() + map.size()), expected[static_cast<std::size_t>(k)])
            << k;
    }
    EXPECT_EQ(state().tip.GritInUse.map, 4);
    EXPECT_EQ(state().tip.GritInUse.offset, 0u);
    EXPECT_EQ(state().tool.DrawingLengthLeft, 7);
}

TEST_F(TipTest, GritCoverageExtremes) {
    MakeImage(8, 8, 1, 40);  // rows of 40: the 35-wide square does not wrap
    ORV_SetSize(10);
    SetTool(1.0f, 4, 0, 255, 0);  // no cell seeded
    const auto& map0 = state().tip.GritMaps[0];
    for (std::size_t i = 0; i < map0.size(); ++i) ASSERT_EQ(map0[i], 255);
    SetTool(1.0f, 4, 255, 255, 0);  // every cell seeded and filled
    for (std::size_t y = 0; y < 35; ++y)
        for (std::size_t x = 0; x < 35; ++x) {
            const std::uint8_t v = map0[y * 40 + x];
            ASSERT_LT(v, 254) << x << "," << y;
            if (x % 4 != 0) {
                ASSERT_EQ(v, map0[y * 40 + x - 1]);  // one value per cell row
            }
        }
}

TEST_F(TipTest, NoGritLeavesMapsAndCounterAlone) {
    MakeImage(8, 8, 1, 12);
    ORV_SetSize(10);
    SetTool(1.0f, 2, 100, 100, 0, 0, 5);
    const auto& map = state().tip.GritMaps[2];
    const std::vector<std::uint8_t> before(map.data(), map.data() + map.size());
    state().tool.DrawingLengthLeft = 1;
    SetTool(1.0f, 0, 100, 100, 0, 0, 9);
    EXPECT_EQ(std::vector<std::uint8_t>(map.data(), map.data() + map.size()), before);
    EXPECT_EQ(state().tool.DrawingLengthLeft, 1);
    SetTool(1.0f, -3, 100, 100, 0, 0, 9);  // a negative size builds nothing either
    EXPECT_EQ(state().tool.DrawingLengthLeft, 1);
}

TEST_F(TipTest, HugeGritCellsStayInsideTheNoiseTables) {
    MakeImage(8, 8, 1, 12);
    ORV_SetSize(12);
    SetTool(1.0f, 2000000000, 255, 255, 0);
    SetTool(1.0f, 600000, 255, 255, 0);
    EXPECT_LT(state().tip.GritMaps[0][0], 254);
}

TEST_F(TipTest, ToolLargerThanItsBuffersBuildsNothing) {
    MakeImage(8, 8, 1, 8);
    MakeTool(4);
    std::vector<std::uint16_t> before(state().tip.TipPlane.data(), state().tip.TipPlane.data() + 64);
    MakeTool(9);
    EXPECT_EQ(std::vector<std::uint16_t>(state().tip.TipPlane.data(), state().tip.TipPlane.data() + 64), before);
    ORV_DeleteImage();
    MakeTool(4);  // no image: nothing to build into
    EXPECT_EQ(state().tool.MixMode, 32);
}

}  // namespace
}  // namespace orv::test
