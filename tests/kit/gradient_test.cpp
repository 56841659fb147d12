/*
 * Checks gradient colours first as a plain function of position and then as painted pictures.
 * Positions are percentages, and the linear and radial painters turn a pixel's place into such a
 * position, along an axis or by distance from a centre. Coordinates are chosen so that the
 * expected bytes come out as simple fractions. Bad stops, bad numbers and empty pictures must make
 * the painters return false.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/colour_word.h"
#include "kit/gradient.h"

namespace orv::kit {
namespace {

TEST(GradientColourAt, InterpolatesEachByteBetweenStopsAndHoldsBeyond) {
    const GradientStop stops[3] = {
        {MakeWord(0, 100, 200, 255), 0}, {MakeWord(100, 100, 0, 0), 50}, {MakeWord(200, 0, 0, 0), 50}};
    const struct {
        double p;
        std::uint32_t colour;
    } cases[] = {
        {-10, MakeWord(0, 100, 200, 255)}, {0, MakeWord(0, 100, 200, 255)},
        {25, MakeWord(50, 100, 100, 128)}, {12.5, MakeWord(25, 100, 150, 191)},
        {49.9, MakeWord(100, 100, 0, 1)},  {50, MakeWord(200, 0, 0, 0)},  // two stops at one position: a step
        {1000, MakeWord(200, 0, 0, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(GradientColourAt(stops, 3, c.p), c.colour) << c.p;
}

TEST(Gradient, LinearRunsFromTheFirstPointToTheSecond) {
    std::vector<std::uint8_t> p(11 * 2 * 4);
    const ImageView v{p.data(), 11, 2, 4, 44};
    const GradientStop stops[2] = {{MakeWord(0, 0, 0, 0), 0}, {MakeWord(200, 100, 50, 250), 100}};
    // The axis runs over pixels 0 to 10, so pixel 5 is at 50 percent and gets half of each byte of
    // the last stop.
    ASSERT_TRUE(GradientLinear(v, 0, 0, 10, 0, stops, 2));
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[5 * 4], 100);
    EXPECT_EQ(p[5 * 4 + 3], 125);
    EXPECT_EQ(p[10 * 4 + 1], 100);
    EXPECT_EQ(p[(11 + 5) * 4], 100) << "perpendicular to the axis nothing changes";
    ASSERT_TRUE(GradientLinear(v, 10, 0, 0, 0, stops, 2));
    EXPECT_EQ(p[0], 200) << "reversed";
    // An axis of no length gives no direction to measure along.
    ASSERT_TRUE(GradientLinear(v, 3, 1, 3, 1, stops, 2));
    EXPECT_EQ(p[0], 200) << "one point: the last colour";
}

TEST(Gradient, RadialGrowsWithTheDistanceFromTheCentre) {
    std::vector<std::uint8_t> p(8 * 8 * 3);
    const ImageView v{p.data(), 8, 8, 3, 24};
    const GradientStop stops[2] = {{MakeWord(0, 0, 0), 0}, {MakeWord(250, 250, 250), 100}};
    // With radius 5, pixel (2, 0) is at 40 percent, so 0.4 * 250 = 100. Pixel (7, 7) is about 9.9
    // away and holds the last colour.
    ASSERT_TRUE(GradientRadial(v, 0, 0, 5, stops, 2));
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[(4 * 8 + 3) * 3], 250) << "(3, 4) lies on the radius";
    EXPECT_EQ(p[(0 * 8 + 2) * 3], 100);
    EXPECT_EQ(p[(7 * 8 + 7) * 3], 250);
    // With no radius even the centre takes the last colour.
    ASSERT_TRUE(GradientRadial(v, 0, 0, 0, stops, 2));
    EXPECT_EQ(p[0], 250);
}

TEST(Gradient, RefusesBadStopsAndPictures) {
    std::vector<std::uint8_t> p(16);
    const ImageView v{p.data(), 2, 2, 4, 8};
    // Two to four stops in rising order are accepted, so this one array also serves the refused
    // counts 1 and 5.
    const GradientStop good[4] = {{1, 0}, {2, 33}, {3, 66}, {4, 99}};
    const GradientStop backwards[2] = {{1, 50}, {2, 10}};
    EXPECT_TRUE(GradientLinear(v, 0, 0, 1, 1, good, 4));
    EXPECT_FALSE(GradientLinear(v, 0, 0, 1, 1, good, 1));
    EXPECT_FALSE(GradientLinear(v, 0, 0, 1, 1, good, 5));
    EXPECT_FALSE(GradientLinear(v, 0, 0, 1, 1, backwards, 2));
    EXPECT_FALSE(GradientLinear(v, std::nan(""), 0, 1, 1, good, 2));
    EXPECT_FALSE(GradientRadial(v, 0, 0, std::nan(""), good, 2));
    EXPECT_FALSE(GradientRadial(ImageView{}, 0, 0, 1, good, 2));
    EXPECT_FALSE(GradientRadial(v, 0, 0, 1, nullptr, 2));
}

}  // namespace
}  // namespace orv::kit
