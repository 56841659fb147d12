/*
 * Checks the picture transforms: TransformList, which gathers steps for one picture size and then
 * resamples a source into a destination, and PushWarp, which drags content from one point to
 * another. Picture owns tightly packed pixels and lends them out as views. The tests add steps,
 * call Process with a sampler and a fill colour, and compare bytes with a shift done by hand, a
 * formula or another run. A mapping is given the output position and returns the source position
 * to read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kit/push_warp.h"
#include "kit/transform.h"

namespace orv::kit {
namespace {

struct Picture {
    int width, height, bytes;
    std::vector<std::uint8_t> data;
    // Width is widened to size_t before the products, so the byte count is not formed in int.
    Picture(int w, int h, int b, std::uint8_t fill = 0)
        : width(w), height(h), bytes(b), data(static_cast<std::size_t>(w) * h * b, fill) {}
    ImageView view() { return {data.data(), width, height, bytes, static_cast<std::ptrdiff_t>(width) * bytes}; }
    // Points at the first byte of a pixel and checks no bounds; callers keep x and y inside the
    // picture.
    std::uint8_t* at(int x, int y) { return data.data() + (static_cast<std::size_t>(y) * width + x) * bytes; }
};

// One row "abcd" shifted under each edge mode; F is the fill colour.
TEST(TransformList, OffsetEdgeModes) {
    struct Case {
        double dx;
        EdgeMode edge;
        const char* expected;
    };
    // A positive dx moves content right, so output x reads source x - dx. For dx = -2 the last two
    // pixels read positions 4 and 5: Clamp gives d and d, Wrap gives a and b, and Mirror, which
    // repeats the edge pixel, gives d and c. An offset of 4e9 + 1 is beyond a 32-bit int but
    // equals 1 modulo the width 4, so Wrap must still give "dabc".
    const Case cases[] = {
        {1, EdgeMode::Fill, "Fabc"},       {1, EdgeMode::Clamp, "aabc"},      {1, EdgeMode::Wrap, "dabc"},
        {1, EdgeMode::Mirror, "aabc"},     {-2, EdgeMode::Fill, "cdFF"},      {-2, EdgeMode::Clamp, "cddd"},
        {-2, EdgeMode::Wrap, "cdab"},      {-2, EdgeMode::Mirror, "cddc"},    {0, EdgeMode::Fill, "abcd"},
        {4e9 + 1, EdgeMode::Wrap, "dabc"}, {4e9 + 1, EdgeMode::Fill, "FFFF"}, {-1e300, EdgeMode::Clamp, "dddd"},
    };
    for (const Case& c : cases) {
        Picture s(4, 1, 1), d(4, 1, 1);
        std::memcpy(s.data.data(), "abcd", 4);
        TransformList list;
        ASSERT_TRUE(list.AddOffset(4, 1, c.dx, 0, static_cast<int>(c.edge)));
        ASSERT_TRUE(list.Process(s.view(), d.view(), 0, 'F'));
        EXPECT_EQ(std::string(d.data.begin(), d.data.end()), c.expected)
            << c.dx << " mode " << static_cast<int>(c.edge);
    }
}

// Whole-pixel shifts come out the same whichever way they are sampled: every sampler returns
// the pixel itself (or the fill colour) at a zero fraction.
TEST(TransformList, EverySamplerGivesExactPixelsForWholeShifts) {
    std::mt19937 rng(5);
    Picture s(9, 7, 4);
    for (auto& b : s.data) b = static_cast<std::uint8_t>(rng());
    for (int edge = 0; edge < kEdgeModeCount; ++edge) {
        TransformList fast;
        ASSERT_TRUE(fast.AddOffset(9, 7, 3, -2, edge));
        Picture expected(9, 7, 4);
        ASSERT_TRUE(fast.Process(s.view(), expected.view(), 0, 0x11223344u));
        // Anchors the direction before the samplers are compared: content moves 3 right and 2 up,
        // so source (0, 2) lands at (3, 0).
        EXPECT_EQ(std::memcmp(expected.at(3, 0), s.at(0, 2), 4), 0);
        for (int sampling = 0; sampling < kSamplingCount; ++sampling) {
            TransformList general = fast;
            // The copy keeps the offset and its edge mode and gains a step that moves nothing, so
            // its output must match that of the offset alone.
            ASSERT_TRUE(general.AddMapping(9, 7, [](PointF p) { return p; }));
            Picture d(9, 7, 4);
            ASSERT_TRUE(general.Process(s.view(), d.view(), sampling, 0x11223344u));
            EXPECT_EQ(d.data, expected.data) << "edge " << edge << " sampling " << sampling;
        }
    }
}

TEST(TransformList, FractionalShiftsBlendAndConstantsStayConstant) {
    Picture s(2, 1, 1), d(2, 1, 1);
    s.data = {0, 200};
    TransformList list;
    ASSERT_TRUE(list.AddOffset(2, 1, 0.5, 0, static_cast<int>(EdgeMode::Clamp)));
    ASSERT_TRUE(list.Process(s.view(), d.view(), static_cast<int>(Sampling::Bilinear), 0));
    // Output 0 reads position -0.5, where both neighbours clamp to the value 0; output 1 reads
    // 0.5, halfway between 0 and 200, which gives 100.
    EXPECT_EQ(d.data, (std::vector<std::uint8_t>{0, 100}));

    Picture flat(12, 9, 3, 173);
    TransformList turn;
    turn.SetEdgeMode(EdgeMode::Clamp);
    // A rotation about (6, 4.5) without scaling, since 0.8 and 0.6 squared add up to 1. Corners
    // read outside the picture: (0, 0) maps to (3.9, -2.7). Clamp keeps those reads at 173, where
    // Fill would mix in the fill colour 0. Any sampler whose weights do not add up to a whole
    // would also shift the flat value.
    ASSERT_TRUE(turn.AddMapping(12, 9, [](PointF p) {
        return PointF{6 + (p.x - 6) * 0.8 - (p.y - 4.5) * 0.6, 4.5 + (p.x - 6) * 0.6 + (p.y - 4.5) * 0.8};
    }));
    for (int sampling = 0; sampling < kSamplingCount; ++sampling) {
        Picture out(12, 9, 3);
        ASSERT_TRUE(turn.Process(flat.view(), out.view(), sampling, 0));
        EXPECT_EQ(out.data, flat.data) << sampling;
    }
}

// Every pair of fractions on random 4-byte pixels: each byte is
// ((a (256 - fx) + b fx) (256 - fy) + (c (256 - fx) + d fx) fy + 32768) >> 16.
TEST(TransformList, BilinearWeighsEveryByteByItsFractions) {
    std::mt19937 rng(11);
    // The comparison runs over 0 to 256 in each direction, so the neighbours at x + 1 and y + 1
    // reach 257 and stay inside, and each fraction from 0 to 255 meets each other one.
    Picture s(258, 258, 4), d(258, 258, 4);
    for (auto& b : s.data) b = static_cast<std::uint8_t>(rng());
    std::memset(s.at(0, 0), 255, 8);  // the largest sums
    std::memset(s.at(0, 1), 255, 8);
    TransformList list;
    ASSERT_TRUE(list.AddMapping(258, 258, [](PointF p) {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        // Fractions in 256ths are exact in binary, so the expected weights need no tolerance: x =
        // 64 reads 64.25, which is fx = 64.
        return PointF{p.x + (x % 256) / 256.0, p.y + (y % 256) / 256.0};
    }));
    ASSERT_TRUE(list.Process(s.view(), d.view(), static_cast<int>(Sampling::Bilinear), 0));
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x) {
            const std::uint32_t fx = x % 256, fy = y % 256;
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t top = s.at(x, y)[k] * (256 - fx) + s.at(x + 1, y)[k] * fx;
                const std::uint32_t bottom = s.at(x, y + 1)[k] * (256 - fx) + s.at(x + 1, y + 1)[k] * fx;
                // Adding 32768 rounds halves up: neighbours 0 and 1 at fx = 128, fy = 0 give top =
                // 128, then 128 * 256 + 32768 = 65536, which shifts down to 1.
                ASSERT_EQ(d.at(x, y)[k], (top * (256 - fy) + bottom * fy + 32768) >> 16)
                    << x << ", " << y << " byte " << k;
            }
        }
}

TEST(TransformList, RefusesBadArguments) {
    TransformList list;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(list.AddOffset(4, 4, 1, 1, kEdgeModeCount));
    EXPECT_FALSE(list.AddOffset(4, 4, 1, 1, -1));
    EXPECT_FALSE(list.AddOffset(4, 4, nan, 1, 0));
    EXPECT_FALSE(list.AddOffset(4, 4, 1, INFINITY, 0));
    EXPECT_FALSE(list.AddOffset(0, 4, 1, 1, 0));
    ASSERT_TRUE(list.AddOffset(4, 4, 1, 1, 0));
    EXPECT_FALSE(list.AddOffset(5, 4, 1, 1, 0)) << "one list, one picture size";
    Picture s(4, 4, 4), other(5, 4, 4), d(4, 4, 4, 9), d3(4, 4, 3);
    EXPECT_FALSE(list.Process(other.view(), d.view(), 0, 0));
    EXPECT_FALSE(list.Process(s.view(), d3.view(), 0, 0));
    EXPECT_FALSE(list.Process(s.view(), d.view(), kSamplingCount, 0));
    // The refused calls above must leave the destination as it was: 4 * 4 * 4 = 64 bytes, still
    // holding the 9 they were filled with.
    EXPECT_EQ(d.data, std::vector<std::uint8_t>(64, 9));
    // Clear drops the picture size along with the steps, so the 5 by 4 offset refused earlier is
    // now accepted.
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.AddOffset(5, 4, 1, 1, 0));
}

TEST(PushWarp, MovesTheContentAtOnePointToTheOtherAndLeavesFarPixels) {
    std::mt19937 rng(9);
    Picture s(48, 40, 4);
    for (auto& b : s.data) b = static_cast<std::uint8_t>(rng());
    Picture d(48, 40, 4);
    ASSERT_TRUE(PushWarp(s.view(), d.view(), {10, 12}, {14, 15}, 0));
    // At the target itself the pull is complete, so the pixel there is read from exactly (10, 12)
    // and no blending may alter it.
    EXPECT_EQ(std::memcmp(d.at(14, 15), s.at(10, 12), 4), 0);
    // Drag 5, radius 10: everything farther than 10 from the target is untouched.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            if (std::hypot(x - 14, y - 15) > 10.5) {
                ASSERT_EQ(std::memcmp(d.at(x, y), s.at(x, y), 4), 0) << x << "," << y;
            }

    Picture same(48, 40, 4);
    // A drag of no length must give a plain copy, although its reach shrinks to nothing as well.
    ASSERT_TRUE(PushWarp(s.view(), same.view(), {20, 20}, {20, 20}, 0));
    EXPECT_EQ(same.data, s.data);
    Picture wrong(47, 40, 4);
    EXPECT_FALSE(PushWarp(s.view(), wrong.view(), {1, 1}, {2, 2}, 0));
    EXPECT_FALSE(PushWarp(s.view(), d.view(), {0, 0}, {INFINITY, 2}, 0));
}

TEST(PushWarp, FalloffIsSmoothAndBounded) {
    EXPECT_EQ(PushFalloff(0), 1);
    EXPECT_EQ(PushFalloff(1), 0);
    EXPECT_EQ(PushFalloff(2), 0);
    EXPECT_EQ(PushFalloff(std::numeric_limits<double>::quiet_NaN()), 0);
    // Strictly falling over the whole range: the last step compares a t near 0.99 with one at
    // about 1, so the falloff must still be above 0 just before it ends.
    for (double t = 0; t < 1; t += 0.01) EXPECT_GT(PushFalloff(t), PushFalloff(t + 0.01));
}

}  // namespace
}  // namespace orv::kit
