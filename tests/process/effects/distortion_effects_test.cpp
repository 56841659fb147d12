// The kit's distortions through the effect call: the transform each name adds, with its worked
// numbers (the longer side, the centre offsets, truncation toward zero, the values stored as
// floats), the corners of "Perspective" and "Warp", and the two mirror images.
#include <cstring>

#include "kit/distort/polygon_warp.h"
#include "kit/random_keys.h"
#include "kit/transform.h"
#include "process/effects/effect_fixture.h"

namespace orv::test {
namespace {

using kit::TransformList;

// 200 x 250 (L = H = 250), sliders with fractions: 25.7, 21.3, 30.5, 40.4, 50.1, 66.6. Values
// stored as floats are written in hexadecimal: 1.7850001 is 0x1.c8f5c4p+0.
EffectValues Standard() {
    EffectValues v;
    v.p = {257, 213, 305, 404, 501, 666};
    v.n10 = 2;  // wrap, where an edge mode is read
    return v;
}

constexpr std::uint32_t kColour = 200 | 100 << 8 | 50 << 16;  // the fixture's R, G, B; top byte 0

using DistortionEffects = EffectTest;

TEST_F(DistortionEffects, TransformsTakeTheirWorkedNumbers) {
    struct Case {
        const char* name;
        EffectValues values;
        bool (*add)(TransformList&);
        int sampling = 2;
    };
    const EffectValues standard = Standard();
    EffectValues spinAtTheRightEdge = standard;
    spinAtTheRightEdge.p = {500, 750, 1000, 0};
    const Case cases[] = {
        {"Elliptical", standard, [](TransformList& l) { return l.AddElliptical(200, 250, 51, 53, 0, 0, 2); }},
        {"Lens", standard, [](TransformList& l) { return l.AddLens(200, 250, 64, 0, 0); }},
        {"Marble", standard,
         [](TransformList& l) { return l.AddMarble(200, 250, 0x1.c8f5c4p+0, 0x1.40a3d6p+4, 0x1.b66666p+4); }},
        {"Offset", standard, [](TransformList& l) { return l.AddOffset(200, 250, -97, -143, 2); }},
        {"Pinch", standard, [](TransformList& l) { return l.AddPinch(200, 250, 64, 21, -78, -47); }},
        {"Ripple", standard, [](TransformList& l) { return l.AddRipple(200, 250, 64, 21, 30, -38, 0, 2); }},
        {"Spin", standard, [](TransformList& l) { return l.AddSpin(200, 250, 64, -103, -78, -47); }},
        {"Spin", spinAtTheRightEdge, [](TransformList& l) { return l.AddSpin(200, 250, 125, 90, 200, -250); }},
        {"Spin Wave", standard, [](TransformList& l) { return l.AddSpinWave(200, 250, 64, -103, 30, -38, 0); }},
        {"Wave", standard, [](TransformList& l) { return l.AddWave(200, 250, 0x1.48f5c4p+2, 21, 2); }},
        {"Wow", standard, [](TransformList& l) { return l.AddWow(200, 250, 64, 2); }},
        {"Zig Zag", standard, [](TransformList& l) { return l.AddZigZag(200, 250, 0x1.48f5c4p+2, 21, 2); }},
        {"Frosted Glass", standard,
         [](TransformList& l) {
             kit::SeedKitGenerator();  // the first key after the kit starts
             return l.AddRandom(200, 250, 12, kit::NextCallKey());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEffectImage(200, 250);
        std::vector<std::uint8_t> source = Src32(), expected(source.size());
        TransformList list;
        ASSERT_TRUE(c.add(list));
        ASSERT_TRUE(list.Process(View(source), View(expected), c.sampling, kColour));
        ORV_IPLInit(0);
        Process(c.name, c.values);
        EXPECT_EQ(Layer32(), expected);
        EXPECT_NE(expected, source);
    }
}

// Offsets: 50 % is the middle (no shift), 100 % a whole width (all fill), and 49.9 %, whose
// offset is -0.39..., truncates toward zero (no shift, where a floor would move by one).
TEST_F(DistortionEffects, OffsetSharesAreCentredAndTruncatedTowardZero) {
    for (std::int32_t p1 : {500, 499}) {
        MakeEffectImage(20, 10);
        const std::vector<std::uint8_t> before = Layer32();
        EffectValues v;
        v.p = {p1, 500};
        v.n10 = 0;
        Process("Offset", v);
        EXPECT_EQ(Layer32(), before) << p1;
    }
    MakeEffectImage(20, 10);
    EffectValues v;
    v.p = {1000, 500};
    v.n10 = 0;
    Process("Offset", v);
    const std::vector<std::uint8_t> layer = Layer32();
    for (std::size_t i = 0; i < layer.size(); i += 4) {
        const std::uint8_t fill[4] = {200, 100, 50, 0};
        ASSERT_EQ(std::memcmp(&layer[i], fill, 4), 0) << "the colour with alpha 0";
    }
}

TEST_F(DistortionEffects, CornerWarpsDrawIntoTheirTargetCornersOverTheClearedColour) {
    struct Case {
        const char* name;
        std::array<std::int32_t, 6> p;
        std::array<kit::PointI, 4> target;
    };
    // halfW = 200 x 0.5 x 0.01 = 1, halfH = 1.25; bottom-left, top-left, top-right,
    // bottom-right.
    const Case cases[] = {
        {"Perspective", {500, 700, 300, 900}, {{{10, 187}, {30, 62}, {169, 87}, {189, 162}}}},
        {"Warp", {500, 700, 300, 900}, {{{50, 187}, {30, 37}, {129, 87}, {189, 237}}}},
        {"Perspective", {0, 0, 0, 0}, {{{100, 124}, {100, 125}, {99, 125}, {99, 124}}}},
        {"Perspective", {1000, 1000, 1000, 1000}, {{{0, 249}, {0, 0}, {199, 0}, {199, 249}}}},
    };
    const std::array<kit::PointI, 4> corners{{{0, 249}, {0, 0}, {199, 0}, {199, 249}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEffectImage(200, 250);
        std::vector<std::uint8_t> source = Src32(), expected(source.size());
        for (std::size_t i = 0; i < expected.size(); i += 4) {
            expected[i] = 200, expected[i + 1] = 100, expected[i + 2] = 50, expected[i + 3] = 0;
        }
        ASSERT_TRUE(kit::PolygonWarp(View(source), View(expected), corners, c.target, 32, 2));
        EffectValues v;
        v.p = c.p;
        Process(c.name, v);
        EXPECT_EQ(Layer32(), expected);
    }
    // All four at full length: the corners on themselves give the source back.
    EXPECT_EQ(Layer32(), Src32());
    // "Warp" at 0 sends every corner to the middle: only a pixel there may keep any alpha.
    MakeEffectImage(200, 250);
    EffectValues v;
    v.p = {0, 0, 0, 0};
    Process("Warp", v);
    const std::vector<std::uint8_t> layer = Layer32();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            if (x >= 98 && x <= 101 && y >= 48 && y <= 51) continue;
            const std::uint8_t* p = &layer[(static_cast<std::size_t>(y) * 200 + x) * 4];
            ASSERT_EQ(p[3], 0) << x << "," << y;
            ASSERT_EQ(p[0], 200);
        }
}

TEST_F(DistortionEffects, MirrorsTurnTheLayerOverAndTwiceGiveItBack) {
    constexpr int W = 7, H = 5;
    MakeEffectImage(W, H);
    const std::vector<std::uint8_t> before = Layer32();
    Process("Horizontal Flip");
    std::vector<std::uint8_t> layer = Layer32();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(std::memcmp(&layer[(static_cast<std::size_t>(y) * W + x) * 4],
                                  &before[(static_cast<std::size_t>(y) * W + (W - 1 - x)) * 4], 4),
                      0);
    Process("Horizontal Flip");
    EXPECT_EQ(Layer32(), before);
    Process("Vertical Flip");
    layer = Layer32();
    for (int y = 0; y < H; ++y)
        ASSERT_EQ(std::memcmp(&layer[static_cast<std::size_t>(y) * W * 4],
                              &before[static_cast<std::size_t>(H - 1 - y) * W * 4], W * 4),
                  0);
}

}  // namespace
}  // namespace orv::test
