#include <gtest/gtest.h>

#include <climits>

#include "process/distortion_values.h"

namespace orv {
namespace {

TEST(DistortionValues, CentreOffsetsRunFromEdgeToEdgeAndTruncateTowardZero) {
    struct Case {
        int extent;
        double percent;
        int offset;
    };
    const Case cases[] = {
        {640, 50, 0},    {640, 100, 640}, {640, 0, -640}, {101, 50.5, 1},  // 1.01 cut to 1
        {101, 49.5, -1},                                                   // -1.01 toward zero
        {480, 25, -240}, {7, 99.9, 6},    {1, 50, 0},     {640, 1e12, INT_MAX}, {640, -1e12, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentreOffset(c.extent, c.percent), c.offset) << c.extent << " at " << c.percent;
}

TEST(DistortionValues, PerspectiveEdgesAtFullLengthKeepTheCorners) {
    const CornerWarp w = PerspectiveCorners(200, 100, {100, 100, 100, 100});
    EXPECT_EQ(w.source[0].y, 99);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(w.target[k].x, w.source[k].x) << k;
        EXPECT_EQ(w.target[k].y, w.source[k].y) << k;
    }
    // The left edge at 40 %: its ends pulled in by Trunc(60 x 0.5) = 30; the bottom edge at
    // 75 %: Trunc(25 x 1) = 25 in from each side.
    const CornerWarp p = PerspectiveCorners(200, 100, {40, 100, 100, 75});
    EXPECT_EQ(p.target[0].x, 25);
    EXPECT_EQ(p.target[0].y, 99 - 30);
    EXPECT_EQ(p.target[1].y, 30);
    EXPECT_EQ(p.target[3].x, 199 - 25);
    // Truncation: 100 - 33.3 = 66.7 x 0.25 = 16.675 -> 16.
    EXPECT_EQ(PerspectiveCorners(50, 50, {33.3, 100, 100, 100}).target[1].y, 16);
}

TEST(DistortionValues, WarpAtZeroSendsEveryCornerToTheMiddle) {
    for (const auto& [w, h] : {std::pair{200, 100}, std::pair{31, 17}}) {
        const CornerWarp c = WarpCorners(w, h, {0, 0, 0, 0});
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(c.target[k].x, (w - 1) / 2.0, 1) << k;
            EXPECT_NEAR(c.target[k].y, (h - 1) / 2.0, 1) << k;
        }
    }
    // One corner at a time: corner 3 (top-right) at 50 % moves half-way in.
    const CornerWarp c = WarpCorners(200, 100, {100, 100, 50, 100});
    EXPECT_EQ(c.target[2].x, 199 - 50);
    EXPECT_EQ(c.target[2].y, 25);
    EXPECT_EQ(c.target[0].x, 0);
    // Far beyond 0..100 the corners stay in the int range.
    const CornerWarp far = WarpCorners(200, 100, {1e15, -1e15, 0, 0});
    EXPECT_EQ(far.target[1].x, INT_MAX);
}

}  // namespace
}  // namespace orv
