// What the effects pass to the kit: the worked numbers of the conversion, checked by running
// the kit operation with the expected parameters on the same picture.
#include <cstring>

#include "kit/colour/colour.h"
#include "kit/filters/filters.h"
#include "kit/noise/noise.h"
#include "kit/relief/relief.h"
#include "kit/sharpen/sharpen.h"
#include "process/effects/effect_args.h"
#include "process/effects/effect_fixture.h"

namespace orv::test {
namespace {

TEST(EffectArguments, ConvertTenthsToFloatsAndColoursLowByteFirst) {
    HostEffectValues v;
    // P holds tenths, so 25 becomes 2.5. The last two are the ends of the 32-bit range; the lowest
    // is written as a difference because 2147483648 does not fit an int.
    v.P = {25, 505, -7, 1000, 2147483647, -2147483647 - 1};
    v.R = 0x112;  // low byte only
    v.G = 0x34;
    v.B = 0x56;
    v.F12 = 0x201;
    const EffectArgs a = ConvertArguments(v, 1000, 1000);
    EXPECT_EQ(a.P[0], 2.5f);
    EXPECT_EQ(a.P[1], static_cast<float>(505 * 0.1));
    // Red sits in the lowest byte, so 0x12, 0x34 and 0x56 read as 0x563412; the 0x100 in R must
    // not spill into green.
    EXPECT_EQ(a.Colour, 0x563412u);
    EXPECT_EQ(a.F12, 1);
    EXPECT_EQ(a.CountScaleSmall, 100);
    EXPECT_EQ(a.CountScaleLarge, 1000);
    EXPECT_EQ(ConvertArguments(v, 50, 50).CountScaleSmall, 1);
    EXPECT_EQ(Trunc(a.P1()), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    // P5 is about 214748364.7, so the product is near 4.3e10; a plain cast of that to int would be
    // undefined.
    EXPECT_EQ(Trunc(a.P5() * 200.0), INT_MAX) << "held to the int range";
    EXPECT_EQ(Trunc(a.P6() * 200.0), INT_MIN);
    // 100 x 2.5500000000000003 is just above 255; 100 x 2.55 just below.
    EXPECT_EQ(Trunc(100.0 * kThresholdFactor), 255);
    EXPECT_EQ(Trunc(100.0 * 2.55), 254);
    EXPECT_EQ(Trunc(50.0 * Single(0.2f)), 10);
}

using EffectValuesPassed = EffectTest;

// Runs `effect` on the layer and returns the layer's RGBA32 pixels.
TEST_F(EffectValuesPassed, FilterToDstEffectsPassTheirRadiusAndAmount) {
    constexpr int W = 23, H = 17;
    MakeEffectImage(W, H);
    std::vector<std::uint8_t> source = Src32(), expected(source.size());
    struct Case {
        const char* name;
        std::int32_t p1, p2;
        bool (*kit)(const kit::ImageView&, const kit::ImageView&);
    };
    // p1 and p2 are tenths, the kit calls show what must come out of them: 25 is 2.5 and gives
    // "Blur" a radius of 2, 105 is 10.5 and gives "Median" 2, 99 is 9.9 and gives "Maximum2" 1.
    const Case cases[] = {
        {"Blur", 25, 0, [](auto& s, auto& d) { return kit::BoxBlur(s, d, 2, 15); }},
        {"Blur More", 500, 500, [](auto& s, auto& d) { return kit::RepeatedBoxBlur(s, d, 10, 0.5, 15); }},
        {"Gaussian Blur", 10, 0, [](auto& s, auto& d) { return kit::GaussianBlur(s, d, 1.5, 15); }},
        {"Median", 105, 0, [](auto& s, auto& d) { return kit::MedianFilter(s, d, 2, 15); }},
        {"Maximum2", 99, 0, [](auto& s, auto& d) { return kit::MaximumFilter(s, d, 1, 15); }},
        {"Motion Blur", 750, 500, [](auto& s, auto& d) { return kit::MotionBlur(s, d, 90.0, 10.0, 50, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectValues v;
        v.p[0] = c.p1;
        v.p[1] = c.p2;
        v.p[2] = 500;
        Process(c.name, v);
        // The source was copied before Process ran, so the kit starts from the same pixels; the
        // comparison covers all four channels, alpha included.
        ASSERT_TRUE(c.kit(View(source), View(expected)));
        EXPECT_EQ(Layer32(), expected);
    }
}

TEST_F(EffectValuesPassed, ThresholdAtOneHundredPassesTwoHundredFiftyFiveAndKeepsAlpha) {
    MakeImage(2, 1);
    const std::uint8_t picture[8] = {255, 254, 255, 128, 254, 255, 0, 255};
    ORV_LoadRGBA32(picture, 8, 0);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    // The inner braces fill only p[0] and p[1]; the other four become 0, not the default 500,
    // while the members after p keep their defaults. The value 100.0 puts the limit at 255: a
    // channel of 254 falls to 0, and a limit cut to 254 would have let it through.
    Process("Threshold", {{1000, 1000}});
    const std::vector<std::uint8_t> expected = {255, 0, 255, 128, 0, 255, 0, 255};
    EXPECT_EQ(Layer32(), expected);
}

TEST_F(EffectValuesPassed, UnsharpMaskRepeatsItsPassOnThePreviousResult) {
    constexpr int W = 16, H = 12;
    // The pass count is a tenth of the fourth value, truncated and held to 1..10: 350 is 35.0 and
    // gives 3, 5 is 0.5 and still gives 1, 100000 is 10000.0 and stops at 10.
    for (auto [p4, passes] : {std::pair{350, 3}, {0, 1}, {5, 1}, {1000, 10}, {100000, 10}}) {
        SCOPED_TRACE(p4);
        MakeEffectImage(W, H);
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(W) * H * 3), out(rgb.size());
        ORV_GetRGB24(rgb.data(), W * 3);
        for (int i = 0; i < passes; ++i) {
            // amount Trunc(80 x 2.55) = 204, sigma 90 x 0.1, threshold 10 x 0.04 + 0.2 as floats.
            kit::UnsharpMask(View(rgb, 3), View(out, 3), 204, static_cast<float>(90 * 0.1),
                             static_cast<float>(10.0 * static_cast<double>(0.04f) + 0.2), 7);
            // Each pass sharpens the previous output; reading the original picture every time
            // would give the same result for any count.
            rgb = out;
        }
        Process("Unsharp Mask", {{800, 900, 100, p4}});
        const std::vector<std::uint8_t> layer = Layer32();
        for (std::size_t i = 0; i < rgb.size() / 3; ++i)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(layer[i * 4 + c], rgb[i * 3 + c]) << i;
    }
}

TEST_F(EffectValuesPassed, FlagsCellsAndRadiiTakeTheirFloors) {
    constexpr int W = 20, H = 14;
    struct Case {
        const char* name;
        EffectValues values;
        bool (*kit)(const kit::ImageView& src, const kit::ImageView& dst);
    };
    // After p the values are n3, n10, n11, F12 and F13 in that order. With p at 0 the "Oil Paint"
    // radius works out as Trunc(0 x 0.15 - 1) = -1 and is raised to 1, and the next parameter is 2
    // at the least.
    const Case cases[] = {
        // flags 3 from F12 = F13 = 1; F12 = 2 sets no flag. Radius Trunc(50 x 0.15 - 1) = 6.
        {"Oil Paint", {{500, 500}, 0, 8, 1, 1, 1}, [](auto& s, auto& d) { return kit::OilPaint(s, d, 6, 127, 3); }},
        {"Oil Paint", {{500, 500}, 0, 8, 1, 2, 0}, [](auto& s, auto& d) { return kit::OilPaint(s, d, 6, 127, 0); }},
        {"Oil Paint", {{0, 0}}, [](auto& s, auto& d) { return kit::OilPaint(s, d, 1, 2, 0); }},
        {"Watercolor Tint", {{500}, 0, 8, 1, 1, 0}, [](auto& s, auto& d) { return kit::WatercolorTint(s, d, 0.5, 1); }},
        {"Sharpen More",
         {{550, 500}},
         [](auto& s, auto& d) { return kit::SharpenMore(s, d, 5, static_cast<float>(0.5), 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEffectImage(W, H);
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(W) * H * 3), out(rgb.size());
        // Read before Process changes the layer, so that the kit and the effect start from the
        // same picture. It carries no alpha, which is why only three channels are compared below.
        ORV_GetRGB24(rgb.data(), W * 3);
        ASSERT_TRUE(c.kit(View(rgb, 3), View(out, 3)));
        Process(c.name, c.values);
        const std::vector<std::uint8_t> layer = Layer32();
        for (std::size_t i = 0; i < out.size() / 3; ++i)
            for (int k = 0; k < 3; ++k) ASSERT_EQ(layer[i * 4 + k], out[i * 3 + k]) << i;
    }
    // Cells below 1 are 1: a mosaic of one-pixel blocks is the picture itself; "Dust and
    // Scratches" at radius 0 or 1 works at radius 2.
    MakeEffectImage(W, H);
    const std::vector<std::uint8_t> before = Layer32();
    Process("Mosaic", {{19}});
    EXPECT_EQ(Layer32(), before);
    // 0, 1.0 and 2.5 must all end at radius 2: the first two are raised to it, the last loses its
    // fraction.
    for (std::int32_t p1 : {0, 10, 25}) {
        MakeEffectImage(W, H);
        std::vector<std::uint8_t> src = Layer32(), expected(src.size());
        // The threshold is 255 - 127.95 = 127.05, cut to 127; the 1000 passed below is 100.0 and
        // becomes the amount 1.0.
        kit::DustAndScratches(View(src), View(expected), 2, Trunc(255 - 50.0 * 2.559), 1.0, 7);
        Process("Dust and Scratches", {{p1, 500, 1000}});
        EXPECT_EQ(Layer32(), expected) << p1;
    }
}

TEST_F(EffectValuesPassed, DropShadowLeavesTransparentBlackWhereTheShadowPictureIsClear) {
    MakeImage(12, 12);
    std::vector<std::uint8_t> picture(12 * 12 * 4, 0);
    for (int y = 2; y < 5; ++y)
        for (int x = 2; x < 5; ++x) {
            // An opaque red square over x and y 2 to 4. Moved by 3.0 both ways its shadow covers 5
            // to 7, so (3,3) is picture only, (6,6) shadow only, and (10,1) neither.
            std::uint8_t* p = &picture[(y * 12 + x) * 4];
            p[0] = 250;
            p[3] = 255;
        }
    ORV_LoadRGBA32(picture.data(), 48, 0);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    // The effect has to write the clear pixels too: if it skipped them, 0x77 would show up at
    // (10,1).
    std::memset(state().processing.DstBuffer32.data(), 0x77, 12 * 12 * 4);  // what an old call left
    Process("Drop Shadow", {{30, 30, 0}});
    const std::vector<std::uint8_t> layer = Layer32();
    auto at = [&](int x, int y, int c) { return layer[static_cast<std::size_t>(y * 12 + x) * 4 + c]; };
    EXPECT_EQ(at(3, 3, 0), 250);
    EXPECT_EQ(at(3, 3, 3), 255);
    EXPECT_EQ(at(6, 6, 3), 255) << "the hard shadow, three pixels down and right";
    // Red is 0 although Process passes red = 200 by default, so the shadow does not take its red
    // from the call.
    EXPECT_EQ(at(6, 6, 0), 0);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(at(10, 1, c), 0) << "transparent black";
}

}  // namespace
}  // namespace orv::test
