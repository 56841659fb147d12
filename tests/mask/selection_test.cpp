/*
 * Draws selections into the mask with rectangles, ellipses and a colour wand. Levels run from 0,
 * selected, to 100, protected. A shape passes the entire mask through an 8-bit grey picture, so
 * entries outside it lose their low bytes too, while the wand writes only the pixels it picks.
 * Calls build on the mask left by earlier ones, and since a new image is fully selected, tests
 * first protect everything with ORV_ClearMask.
 */
#include <string>

#include "mask/selection.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

using Selection = EngineTest;

// The mask as rows of letters: 'x' for `value`, '.' for anything else.
std::string Picked(const std::vector<std::uint16_t>& mask, int width, std::uint16_t value) {
    // A slash closes each row, so expected strings read as pictures. The width must not be zero,
    // as it is used as a divisor.
    std::string s;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        s += mask[i] == value ? 'x' : '.';
        if ((i + 1) % static_cast<std::size_t>(width) == 0) s += '/';
    }
    return s;
}

// The cases fit level * 255 / 100 with the fraction dropped: 1 gives 2.55, so 2, and 50 gives
// 127.5, so 127. Levels outside 0 to 100 are held to 0 and 255.
TEST(SelectionGreyOfALevel, TruncatesInDoublePrecisionAndHoldsTheRange) {
    const struct {
        int level, grey;
    } cases[] = {{0, 0}, {1, 2}, {50, 127}, {100, 255}, {-5, 0}, {250, 255}, {INT32_MIN, 0}};
    for (const auto& c : cases) EXPECT_EQ(SelectionGrey(c.level), c.grey) << c.level;
}

TEST_F(Selection, RectangleCornersInEitherOrderAndItsLevels) {
    ORV_CreateImage(nullptr, 12, 22, 8, 0);
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);  // everything protected
    ORV_IPLMaskRectangle(10, 20, 2, 4, 0);
    const auto a = Mask();
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
    ORV_IPLMaskRectangle(2, 4, 10, 20, 0);
    EXPECT_EQ(Mask(), a);
    int selected = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 12; ++x) {
            // Both corners belong to the rectangle, so x from 2 to 10 is 9 columns and y from 4 to
            // 20 is 17 rows.
            const bool inside = x >= 2 && x <= 10 && y >= 4 && y <= 20;
            EXPECT_EQ(a[static_cast<std::size_t>(y * 12 + x)], inside ? 0xFFFF : 0) << x << "," << y;
            selected += inside;
        }
    EXPECT_EQ(selected, 9 * 17);
    const struct {
        int level;
        std::uint16_t value;
    } levels[] = {{0, 0xFFFF}, {50, 0x8000}, {100, 0}, {1, 0xFD00}};
    for (const auto& l : levels) {
        // A one-pixel rectangle replaces the value left by the previous level. Level 50 becomes
        // grey 127, and 0xFF00 - 127 * 256 = 0x8000.
        ORV_IPLMaskRectangle(0, 0, 0, 0, l.level);
        EXPECT_EQ(Mask()[0], l.value) << l.level;
    }
}

TEST_F(Selection, ShapesQuantiseTheRestOfTheMaskTo8Bits) {
    ORV_CreateImage(nullptr, 4, 1, 8, 0);
    auto& m = state().mask.MaskPlane;
    m[1] = 0x12FF, m[2] = 0xFF80, m[3] = 0x00FF;
    ORV_IPLMaskRectangle(0, 0, 0, 0, 100);
    // 0x12FF becomes grey 255 - 0x12 = 237 and returns as 0x1200. 0xFF80 becomes grey 0, which
    // returns as full selection, 0xFFFF.
    EXPECT_EQ(Mask(), (std::vector<std::uint16_t>{0, 0x1200, 0xFFFF, 0}));
    m[1] = 0x12FF;
    ORV_IPLMaskEllipse(100, 100, 120, 120, 0);  // entirely outside
    EXPECT_EQ(Mask()[1], 0x1200);
    m[1] = 0x12FF;
    // Without the 8-bit picture the mask is not rewritten at all, so even the low byte of 0x12FF
    // survives.
    kit::FailAllocationAfter(1);
    ORV_IPLMaskEllipse(0, 0, 3, 0, 0);
    EXPECT_STREQ(ORV_GetLastError(), "IPLMaskEllipse Excpt");
    EXPECT_EQ(Mask()[1], 0x12FF) << "no picture, no change";
}

TEST_F(Selection, SuccessiveSelectionsBuildOneMask) {
    ORV_CreateImage(nullptr, 6, 3, 8, 0);
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
    ORV_IPLMaskRectangle(0, 0, 2, 2, 0);    // add
    ORV_IPLMaskRectangle(4, 0, 5, 0, 0);    // add another
    // Level 100 protects what it covers, so the band cuts into the first rectangle and columns 3
    // and 4 of that row simply stay protected.
    ORV_IPLMaskRectangle(1, 1, 4, 1, 100);  // take a band out
    EXPECT_EQ(Picked(Mask(), 6, 0xFFFF), "xxx.xx/x...../xxx.../");
    ORV_IPLMaskRectangle(5, 2, 5, 2, 50);
    EXPECT_EQ(Mask()[17], 0x8000);
}

TEST_F(Selection, EllipseFromItsCorners) {
    ORV_CreateImage(nullptr, 12, 12, 8, 0);
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
    // Unlike a rectangle, the ellipse does not reach its far corner: 9 / 2 is cut to 4, so column
    // 9 and row 9 stay outside. The corners are given in reverse to show that their order does not
    // matter.
    ORV_IPLMaskEllipse(9, 9, 0, 0, 0);  // centre (4, 4), radii 4: pixels 0 ... 8
    const auto m = Mask();
    auto at = [&](int x, int y) { return m[static_cast<std::size_t>(y * 12 + x)]; };
    EXPECT_EQ(at(4, 4), 0xFFFF);
    EXPECT_EQ(at(1, 4), 0xFFFF);
    EXPECT_EQ(at(4, 7), 0xFFFF);
    EXPECT_GT(at(0, 4), 0xE000) << "the outermost pixels are nearly covered";
    EXPECT_GT(at(8, 4), 0xE000);
    EXPECT_EQ(at(0, 4), at(8, 4));
    EXPECT_EQ(at(4, 0), at(4, 8));
    EXPECT_EQ(at(9, 4), 0);
    EXPECT_EQ(at(4, 9), 0);
    EXPECT_EQ(at(0, 0), 0) << "the box's corners lie outside";
    EXPECT_EQ(at(8, 8), 0);
    EXPECT_EQ(at(1, 1) & 0xFF, 0) << "smoothed edges are 8-bit greys";
}

// A 5 x 3 layer: a red region on the left that touches a separate red spot only diagonally,
// and a transparent pixel.
class Wand : public EngineTest {
  protected:
    void SetUp() override {
        // The base class must set up the engine before an image can be made.
        EngineTest::SetUp();
        MakeImage(5, 3);
        const char* rows =
            "rrw.r"
            "rwr.b"
            "wwwtg";
        std::vector<std::uint8_t> px;
        for (const char* c = rows; *c; ++c) {
            // Each pixel starts as opaque white, and its letter then lowers some channels.
            std::uint8_t p[4] = {255, 255, 255, 255};
            if (*c == 'r') p[1] = p[2] = 0;
            if (*c == 'b') p[0] = p[1] = 0;
            // One step more green than red and blue is enough to give this pixel a hue, so it does
            // not count as grey.
            if (*c == 'g') p[0] = p[2] = 100, p[1] = 101;
            if (*c == '.') p[0] = 250, p[1] = p[2] = 2;  // near red: distance 4 + 4 + 25 = 33
            if (*c == 't') p[3] = 0;                     // transparent white
            px.insert(px.end(), p, p + 4);
        }
        ORV_LoadRGBA32(px.data(), 20, 0);
        ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
    }
    std::string Wanded(int x, int y, int tolerance, const char* mode, int level = 0) {
        // Protecting everything first makes the result depend on this call alone. Picked looks for
        // 0xFF00, the value of level 0, so a pick at another level would show as dots.
        ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
        ORV_IPLMaskWand(x, y, tolerance, level, mode);
        return Picked(Mask(), 5, 0xFF00);
    }
};

// Contiguous spreads from the clicked pixel through horizontal and vertical neighbours, while the
// other modes test the whole layer. The first two modes use a squared distance, 33 for near red,
// whereas Color Range compares channel by channel. Mode names must match in case, and an unknown
// or null mode or a click outside the image picks nothing.
TEST_F(Wand, ModesPickByLikenessToTheClickedPixel) {
    const struct {
        int x, y, tolerance;
        const char* mode;
        const char* picked;
    } cases[] = {
        {0, 0, 0, "Contiguous", "xx.../x..../...../"},      {0, 0, 0, "Non-Contiguous", "xx..x/x.x../...../"},
        {0, 0, 1, "Contiguous", "xx.../x..../...../"},  // t = 1950 reaches the near reds, but they are not connected
        {1, 0, 1, "Non-Contiguous", "xx.xx/x.xx./...../"},  // near reds too
        {2, 0, 0, "Contiguous", "..x../...../...../"},      // no diagonal steps
        {1, 1, 0, "Contiguous", "...../.x.../xxxx./"},      // the transparent pixel's colour is white in the copy
        {3, 2, 0, "Non-Contiguous", "..x../.x.../xxxx./"},  // a transparent click reads white
        {0, 0, 0, "Color Range", "xx..x/x.x../...../"},     {0, 0, 2, "Color Range", "xx.xx/x.xx./...../"},  // t = 5
        {4, 1, 0, "Luminance Range", "xx..x/x.x.x/...../"},  // blue and red are 85, near red 84
        {4, 2, 0, "Hue Range", "..x../.x.../xxxxx/"},        // green hue; white has none, so it matches
        {3, 2, 0, "Hue Range", "xxxxx/xxxxx/xxxxx/"},        // a grey click picks every pixel
        {0, 0, 0, "contiguous", "...../...../...../"},      {0, 0, 0, nullptr, "...../...../...../"},
        {5, 0, 0, "Contiguous", "...../...../...../"},      {0, 3, 0, "Contiguous", "...../...../...../"},
        {-1, 0, 0, "Non-Contiguous", "...../...../...../"},
    };
    const auto layer = Pixels64(1);
    for (const auto& c : cases)
        EXPECT_EQ(Wanded(c.x, c.y, c.tolerance, c.mode), c.picked)
            << c.x << "," << c.y << " " << (c.mode ? c.mode : "null");
    EXPECT_EQ(Pixels64(1), layer) << "the wand never writes the layer";
    EXPECT_FALSE(state().processing.SrcBuffer32.present());
}

// The wand converts its level to a grey and then to (255 - grey) << 8, so 50 gives 128 << 8 =
// 0x8000. Full selection therefore ends at 0xFF00, where a shape reaches 0xFFFF.
TEST_F(Wand, LevelsWriteTheSelectionLevelValue) {
    EXPECT_EQ(Wanded(0, 0, 0, "Contiguous", 0), "xx.../x..../...../") << "level 0 writes 0xFF00, not 0xFFFF";
    ORV_IPLMaskWand(0, 0, 0, 100, "Non-Contiguous");
    EXPECT_EQ(Mask()[0], 0);
    // The mask is not cleared between these calls, so the entries set to 0 by level 100 are raised
    // again here where the hue matches.
    ORV_IPLMaskWand(0, 0, 0, 50, "Hue Range");
    EXPECT_EQ(Mask()[0], 0x8000);
    EXPECT_EQ(Mask()[4], 0x8000);
    EXPECT_EQ(Mask()[9], 0) << "blue: not picked, kept";
}

}  // namespace
}  // namespace orv::test
