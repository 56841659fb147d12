/*
 * Checks the blending arithmetic and the rectangle and ellipse fills built for byte pictures, by
 * drawing into small pictures and reading single bytes back. Coverage and opacity together give a
 * weight from 0 to 255, and that weight mixes the colour word's bytes into the old ones. Shapes
 * lying outside the picture or without area still count as success, while values that are not
 * finite numbers and unusable pictures are refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <vector>

#include "kit/colour_word.h"
#include "kit/shapes.h"

namespace orv::kit {
namespace {

struct Picture {
    int width, height, bpp;
    std::vector<std::uint8_t> bytes;
    Picture(int w, int h, int b, std::uint8_t fill = 0)
        : width(w), height(h), bpp(b), bytes(static_cast<std::size_t>(w * h * b), fill) {}
    ImageView view() { return {bytes.data(), width, height, bpp, static_cast<std::ptrdiff_t>(width) * bpp}; }
    std::uint8_t at(int x, int y, int c) const { return bytes[static_cast<std::size_t>((y * width + x) * bpp + c)]; }
};

// A weight is 255 times the product of both arguments, rounded: 127.5 gives 128 and 0.255 gives 0.
// BlendByte moves from its first value to its second by weight / 255, so 255 towards 0 at 128
// leaves 127.
TEST(CoverageBlend, WeightsAndBytes) {
    EXPECT_EQ(CoverageWeight(1.0, 1.0), 255);
    EXPECT_EQ(CoverageWeight(0.5, 1.0), 128);
    EXPECT_EQ(CoverageWeight(0.0, 1.0), 0);
    EXPECT_EQ(CoverageWeight(1.0, 0.001), 0);
    EXPECT_EQ(BlendByte(0, 255, 255), 255);
    EXPECT_EQ(BlendByte(200, 10, 0), 200);
    EXPECT_EQ(BlendByte(0, 255, 128), 128);
    EXPECT_EQ(BlendByte(255, 0, 128), 127);
}

TEST(FillRect, WholePixelsTakeAllFourBytesAndNothingElseChanges) {
    Picture p(6, 5, 4, 9);
    ASSERT_TRUE(FillRect(p.view(), {1, 2, 4, 4}, MakeWord(10, 20, 30, 40), 1.0));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // The right and bottom edges are exclusive: {1, 2, 4, 4} covers columns 1 to 3 and
            // rows 2 and 3.
            const bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
            for (int c = 0; c < 4; ++c) EXPECT_EQ(p.at(x, y, c), inside ? 10 * (c + 1) : 9) << x << "," << y;
        }
}

TEST(FillRect, OpacityAndFractionalEdgesBlendByCoveredArea) {
    Picture p(4, 1, 3, 0);
    // Pixel 0 gets 0.5 * 0.5 = 0.25, a weight of 64, and 200 * 64 / 255 rounds to 50. Pixel 3 gets
    // 0.25 * 0.5, a weight of 32, which gives 25.
    ASSERT_TRUE(FillRect(p.view(), {0.5, 0, 3.25, 1}, MakeWord(200, 200, 200), 0.5));
    EXPECT_EQ(p.at(0, 0, 0), 50);   // half covered at half opacity
    EXPECT_EQ(p.at(1, 0, 0), 100);  // whole pixel at half opacity
    EXPECT_EQ(p.at(3, 0, 0), 25);   // a quarter covered
}

TEST(FillRect, ClipsAndRefusesWhatIsNotAPictureOrANumber) {
    Picture p(3, 3, 4, 0);
    // Far beyond the range of int, so the edges must be clipped before they are converted to pixel
    // indices.
    const double big = 1e300;
    ASSERT_TRUE(FillRect(p.view(), {-big, -big, big, big}, MakeWord(1, 2, 3, 4), 1.0));
    // Nine pixels, each holding 1 + 2 + 3 + 4.
    EXPECT_EQ(std::accumulate(p.bytes.begin(), p.bytes.end(), 0), 9 * 10);
    EXPECT_TRUE(FillRect(p.view(), {5, 5, 9, 9}, 0xFFFFFFFF, 1.0));
    EXPECT_FALSE(FillRect(p.view(), {std::nan(""), 0, 1, 1}, 0, 1.0));
    EXPECT_FALSE(FillRect(p.view(), {0, 0, 1, 1}, 0, std::nan("")));
    EXPECT_FALSE(FillRect(ImageView{p.bytes.data(), 3, 3, 2, 6}, {0, 0, 1, 1}, 0, 1.0));
    EXPECT_FALSE(FillRect(ImageView{}, {0, 0, 1, 1}, 0, 1.0));
}

TEST(FillEllipse, CoversItsAreaSymmetricallyWithSmoothEdges) {
    Picture p(41, 31, 3, 0);
    // The centre is the middle of pixel (20, 15), so column x mirrors to 40 - x and row y to 30 -
    // y. The bounding box runs from 5 to 36 across and 5 to 26 down.
    ASSERT_TRUE(FillEllipse(p.view(), 20.5, 15.5, 15.5, 10.5, MakeWord(255, 255, 255), 1.0));
    double total = 0;
    int partial = 0;
    for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 41; ++x) {
            const int v = p.at(x, y, 0);
            total += v / 255.0;
            if (v != 0 && v != 255) ++partial;
            EXPECT_EQ(v, p.at(40 - x, y, 0)) << "left-right symmetry at " << x << "," << y;
            EXPECT_EQ(v, p.at(x, 30 - y, 0)) << "top-bottom symmetry at " << x << "," << y;
        }
    // Summed coverage should equal the area, about 511 pixels, within one percent.
    EXPECT_NEAR(total, std::numbers::pi * 15.5 * 10.5, 0.01 * std::numbers::pi * 15.5 * 10.5);
    EXPECT_GT(partial, 20);
    EXPECT_EQ(p.at(20, 15, 0), 255);
    EXPECT_EQ(p.at(20, 5, 0), 255) << "top pixel of the centre column: its lower part is inside";
    EXPECT_EQ(p.at(4, 15, 0), 0);
    EXPECT_EQ(p.at(5, 5, 0), 0) << "corner of the bounding box";
}

TEST(FillEllipse, WritesTheWordsAlphaAndScalesByOpacity) {
    Picture p(9, 9, 4, 0);
    ASSERT_TRUE(FillEllipse(p.view(), 4.5, 4.5, 4.5, 4.5, MakeWord(100, 0, 0, 255), 0.5));
    // The centre pixel is fully covered, so half opacity gives a weight of 128: 100 becomes 50 and
    // alpha 255 becomes 128.
    EXPECT_EQ(p.at(4, 4, 0), 50);
    EXPECT_EQ(p.at(4, 4, 3), 128);
    EXPECT_EQ(p.at(0, 0, 3), 0);
}

TEST(FillEllipse, HugeOrEmptyRadiiAreSafe) {
    Picture p(4, 4, 4, 0);
    ASSERT_TRUE(FillEllipse(p.view(), 2, 2, 1e12, 1e12, MakeWord(7, 7, 7, 7), 1.0));
    EXPECT_EQ(p.at(0, 0, 0), 7);
    EXPECT_EQ(p.at(3, 3, 3), 7);
    Picture q(4, 4, 3, 0);
    // Zero width and a centre far off the picture are both accepted, and the sum below proves that
    // neither changed a byte.
    EXPECT_TRUE(FillEllipse(q.view(), 2, 2, 0, 5, 0xFFFFFF, 1.0));
    EXPECT_TRUE(FillEllipse(q.view(), -1e18, 2, 3, 3, 0xFFFFFF, 1.0));
    EXPECT_EQ(std::accumulate(q.bytes.begin(), q.bytes.end(), 0), 0);
    EXPECT_FALSE(FillEllipse(q.view(), 2, 2, std::numeric_limits<double>::infinity(), 1, 0, 1.0));
}

}  // namespace
}  // namespace orv::kit
