/*
 * Checks the search for an unused colour, the tolerance scale, the clearing of alpha by exact
 * colour, and the bucket fill. The search is compared with a brute-force one at each SIMD level.
 * The fill tests load one small picture into two layers, fill from a seed and turn the outcome
 * into a string of letters, so that an expected result reads like the picture itself. The last
 * test repeats the flood under a mask.
 */
#include <random>
#include <string>

#include "draw/fill.h"
#include "layers/pixel_rows.h"
#include "support/engine_fixture.h"
#include "support/simd_levels.h"

namespace orv::test {
namespace {

// The first absent colour by trying every candidate in order.
std::uint32_t FirstAbsentByTrying(const std::vector<std::uint8_t>& rgba) {
    // Red is the low byte of c, so counting up steps red fastest, then green, then blue: after
    // 0x0000FF comes 0x000100, which is (0, 1, 0).
    for (std::uint32_t c = 0; c < (1u << 24); ++c) {
        bool found = false;
        for (std::size_t i = 0; i < rgba.size() && !found; i += 4)
            found = (rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16) == static_cast<int>(c);
        if (!found) return c;
    }
    // Reached only when all 2^24 colours occur. An absent black gives 0 as well.
    return 0;
}

// The results are absent colours packed with red in the low byte. A null picture gives 0 even with
// a count of 5.
TEST(FindUnusedColor, FirstAbsentWithRedInnermostThenGreenThenBlue) {
    ForEachSimdLevel([&](simd::Level) {
        std::vector<std::uint8_t> reds;
        for (int r = 0; r < 256; ++r) reds.insert(reds.end(), {static_cast<std::uint8_t>(r), 0, 0, 255});
        EXPECT_EQ(FindUnusedColor(reds.data(), 256), 0x000100u) << "every red with green 0: (0, 1, 0)";
        const std::vector<std::uint8_t> someColours = {0, 0, 0, 0, 2, 0, 0, 0, 9, 9, 9, 9};
        EXPECT_EQ(FindUnusedColor(someColours.data(), 3), 1u) << "black present, (1, 0, 0) not";
        const std::vector<std::uint8_t> noBlack = {1, 0, 0, 0, 0, 0, 0, 255 /* alpha ignored */};
        EXPECT_EQ(FindUnusedColor(noBlack.data(), 1), 0u);
        EXPECT_EQ(FindUnusedColor(noBlack.data(), 2), 2u);
        EXPECT_EQ(FindUnusedColor(nullptr, 5), 0u);
        // The fixed seed repeats the same pictures on each run and at each SIMD level, so a
        // reported round can be reproduced.
        std::mt19937 rng(11);
        for (int round = 0; round < 20; ++round) {
            // Between 1 and 300 pixels, so lengths that fill no whole vector occur too. With at
            // most 300 colours present, one of the candidates 0 to 300 must be absent, which keeps
            // the brute-force search short.
            std::vector<std::uint8_t> p(4 * (1 + rng() % 300));
            for (std::size_t i = 0; i < p.size(); i += 4) {
                // Red is forced to 0 in about one pixel of seven, green is 0 or 1 and blue is
                // mostly 0. This crowds the colours around the low candidates, where the answer is
                // decided.
                p[i] = static_cast<std::uint8_t>(rng() % 300 < 256 ? rng() % 256 : 0);
                p[i + 1] = static_cast<std::uint8_t>(rng() % 2);
                p[i + 2] = static_cast<std::uint8_t>(rng() % 8 == 0);
                p[i + 3] = static_cast<std::uint8_t>(rng());
            }
            EXPECT_EQ(FindUnusedColor(p.data(), p.size() / 4), FirstAbsentByTrying(p)) << round;
        }
    });
}

// The full scale is 3 x 255 x 255 = 195075, the squared distance from black to white. Percentages
// truncate: 10 gives 19507.5 and so 19507, 1 gives 1950.75 and so 1950. Values below 0 count as 0
// and those above 100 as 100. The two word checks show red and blue changing places and the top
// byte being dropped.
TEST(FillToleranceScale, PercentOfThreeTimes255Squared) {
    const struct {
        int percent;
        std::int64_t t;
    } cases[] = {{0, 0}, {100, 195075}, {10, 19507}, {1, 1950}, {-3, 0}, {500, 195075}, {INT32_MAX, 195075}};
    for (const auto& c : cases) EXPECT_EQ(FillTolerance(c.percent), c.t) << c.percent;
    EXPECT_EQ(ReaderColourToWord(-1), 0x00FFFFFFu);
    EXPECT_EQ(ReaderColourToWord(0x112233), 0x00332211u);
}

TEST_F(EngineTest, SetAlphaFromRGBAImageColorClearsOnlyExactColours) {
    ORV_CreateImage(nullptr, 3, 1, 8, 0);
    // The first and third pixels match although their alphas are 255 and 1, so alpha takes no part
    // in the comparison. The second is off by one in blue and must keep its alpha.
    std::vector<std::uint8_t> p = {5, 6, 7, 255, 5, 6, 8, 255, 5, 6, 7, 1};
    ORV_SetAlphaFromRGBAImageColor(p.data(), 5, 6, 7);
    EXPECT_EQ(p, (std::vector<std::uint8_t>{5, 6, 7, 0, 5, 6, 8, 255, 5, 6, 7, 0}));
    ORV_SetAlphaFromRGBAImageColor(nullptr, 5, 6, 7);
}

// A 5 x 3 layer in letters: 'w' opaque white, 'k' opaque black, 'n' near white (distance 3),
// 't' transparent white; slots 1 and 2 hold the same picture.
class BucketFill : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ORV_CreateImage(nullptr, 5, 3, 8, 0);
        const char* rows =
            "wwkwn"
            "wkkww"
            "nkwtw";
        for (const char* c = rows; *c; ++c) {
            std::uint8_t p[4] = {255, 255, 255, 255};
            if (*c == 'k') p[0] = p[1] = p[2] = 0;
            if (*c == 'n') p[0] = p[1] = p[2] = 254;
            if (*c == 't') p[3] = 0;
            picture.insert(picture.end(), p, p + 4);
        }
        // Both layers hold the same pixels, so a different result on layer 1 comes from its role
        // as the background, not from its content.
        for (int layer : {1, 2}) {
            ORV_CreateLayer(layer, 5, 3);
            ORV_SetLayerOptions(layer, 1, 0, 100, "Normal");
            ORV_SetLayer(layer);
            ORV_LoadRGBA32(picture.data(), 20, 0);
        }
    }
    // Each pixel of the layer: 'C' the fill colour (10, 20, 30) with alpha 0xFF00, 'c' that
    // colour with another alpha, 'A' changed and transparent, '-' as it was, '?' else.
    std::string Result(int layer) {
        // Channels are 16 bits wide and a loaded byte b is stored as b << 8, so an unchanged 255
        // reads 0xFF00. The fill colour is tested first and without its alpha. A pixel that was
        // transparent from the start becomes 'A' only when its colour has changed.
        const auto p = Pixels64(layer);
        std::string s;
        for (std::size_t i = 0; i < 15; ++i) {
            const std::uint16_t* q = &p[i * 4];
            const std::uint8_t* o = &picture[i * 4];
            const bool same = q[0] == o[0] << 8 && q[1] == o[1] << 8 && q[2] == o[2] << 8 && q[3] == o[3] << 8;
            if (q[0] == 10 << 8 && q[1] == 20 << 8 && q[2] == 30 << 8)
                s += q[3] == 0xFF00 ? 'C' : 'c';
            else if (same)
                s += '-';
            else
                s += q[3] == 0 ? 'A' : '?';
            if (i % 5 == 4) s += '/';
        }
        return s;
    }
    // Reloads the picture before each fill, so the cases don't build on one another. The row
    // stride is 5 pixels x 4 bytes = 20.
    std::string Fill(int layer, int x, int y, int tolerance, const char* mode) {
        ORV_SetLayer(layer);
        ORV_LoadRGBA32(picture.data(), 20, 0);
        ORV_IPLFloodFill(10, 20, 30, x, y, tolerance, mode);
        return Result(layer);
    }
    std::vector<std::uint8_t> picture;
};

// A near white pixel is 254 in three channels, so its squared distance from white is 1 + 1 + 1 =
// 3: outside tolerance 0 but well inside the 1950 of tolerance 1. The last four rows expect no
// change, for a mode name in the wrong case, a null mode and two seeds outside the layer.
TEST_F(BucketFill, ModesOnTheBackgroundAndOnALayer) {
    const struct {
        int layer, x, y, tolerance;
        const char* mode;
        const char* result;
    } cases[] = {
        {2, 0, 0, 0, "Flood", "CC---/C..../...../"},
        {2, 4, 1, 0, "Flood", "...C-/...CC/..CCC/"},  // the transparent pixel is white in the copy
        {2, 4, 1, 1, "Flood", "...CC/...CC/..CCC/"},  // t = 1950 takes the near white in too
        {2, 0, 0, 0, "Flood to Alpha", "AA---/A..../...../"},
        {1, 0, 0, 0, "Flood to Alpha", "CC---/C..../...../"},  // the background is filled instead
        {2, 0, 0, 0, "Replace", "CC-C-/C--CC/--CcC/"},         // alpha kept
        {2, 3, 2, 0, "Replace", "CC-C-/C--CC/--CcC/"},         // a transparent seed replaces white
        {2, 0, 0, 0, "Replace to Alpha", "AA-A-/A--AA/--AAA/"},
        {1, 0, 0, 1, "Replace to Alpha", "AA-AA/A--AA/A-AAA/"},
        {2, 0, 0, 0, "flood", "...../...../...../"},
        {2, 0, 0, 0, nullptr, "...../...../...../"},
        {2, 5, 0, 0, "Flood", "...../...../...../"},
        {2, 0, -1, 0, "Replace", "...../...../...../"},
    };
    for (const auto& c : cases) {
        // Dots stand for untouched pixels, just as '-' does.
        std::string expected = c.result;
        for (char& ch : expected)
            if (ch == '.') ch = '-';
        EXPECT_EQ(Fill(c.layer, c.x, c.y, c.tolerance, c.mode), expected)
            << "layer " << c.layer << " at " << c.x << "," << c.y << " " << (c.mode ? c.mode : "null");
    }
    // The working copy of the layer must be released after the fills, including those that did
    // nothing.
    EXPECT_FALSE(state().processing.SrcBuffer32.present());
}

TEST_F(BucketFill, TheMaskLimitsTheFill) {
    auto& m = state().mask.MaskPlane;
    // Columns 0 and 1 are protected and the rest selected. Entry 3, the pixel at (3, 0), is then
    // set to half.
    for (int i = 0; i < 15; ++i) m[static_cast<std::size_t>(i)] = i % 5 < 2 ? 0 : 0xFFFF;
    m[3] = 0x8000;
    EXPECT_EQ(Fill(2, 4, 1, 0, "Flood"), "---?-/---CC/--CCC/");
    const auto p = Pixels64(2);
    EXPECT_EQ(p[3 * 4 + 1], WeightedChannel(20, 0xFF00, 0x8000)) << "half selected: blended";
    EXPECT_EQ(p[3 * 4 + 3], WeightedChannel(255, 0xFF00, 0x8000));
    // With the mask off, (3, 0) takes the full colour. The flood from (4, 1) never reaches columns
    // 0 and 1 anyway, so this pixel is the one that tells the two results apart.
    ORV_EnableMask(0);
    EXPECT_EQ(Fill(2, 4, 1, 0, "Flood"), "---C-/---CC/--CCC/");
}

}  // namespace
}  // namespace orv::test
