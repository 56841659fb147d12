// The runner's filters, generators and distortions through the effect call: the values each
// name sets, in their order, and what the layer receives (ScriptForm: one run with R and B
// exchanged around it; ScriptTwoPass: the alpha moved exactly like the colour).
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/channels.h"
#include "process/effects/catalogue.h"
#include "process/effects/effect_fixture.h"
#include "script/effect_runner.h"

namespace orv::test {
namespace {

using Values = std::vector<std::pair<int, int>>;

struct Expected {
    const char* name;
    int effect;
    Values values;  // in the order they are set
};

// The values of a name for host values `v` on a width x height picture.
effects::ScriptCall CallOf(const char* name, const EffectValues& v, int width, int height) {
    HostEffectValues host;
    host.EffectName = name;
    host.N3 = v.n3;
    host.P = v.p;
    host.N10 = v.n10, host.N11 = v.n11, host.F12 = v.f12, host.F13 = v.f13;
    host.R = v.red, host.G = v.green, host.B = v.blue;
    const EffectArgs a = ConvertArguments(host, width, height);
    const effects::CatalogueEntry* e = effects::FindEffect(name);
    if (const auto* one = std::get_if<effects::ScriptForm>(&e->handler)) return one->call(a);
    if (const auto* two = std::get_if<effects::ScriptTwoPass>(&e->handler)) return two->call(a);
    ADD_FAILURE() << name << " is not a runner effect";
    return {};
}

Values ValuesOf(const effects::ScriptCall& c) {
    Values v;
    for (int i = 0; i < c.count; ++i)
        v.emplace_back(c.values[static_cast<std::size_t>(i)].number, c.values[static_cast<std::size_t>(i)].value);
    return v;
}

// Host values with a fraction in every P, flags with high bits the call must drop.
EffectValues Standard() {
    EffectValues v;
    v.p = {257, 213, 305, 404, 501, 666};
    v.n3 = 7;
    v.n10 = 2;
    v.f12 = 0x101;
    v.f13 = 0x200;
    return v;
}

// Standard() on a 200 x 100 picture (CountScaleSmall 2, CountScaleLarge 20).
const std::vector<Expected>& StandardCalls() {
    static const std::vector<Expected> calls = {
        {"Colorize", 28, {{3, 65}, {4, 54}, {5, 77}}},
        {"Adjust HSV", 32, {{3, 92}, {4, 42}, {5, 61}}},
        {"Edge", 19, {{3, 65}, {4, 21}, {5, 30}}},
        {"Bump", 27, {{3, 66}, {4, 11}, {5, -9}}},
        {"Emboss2", 23, {{3, 66}, {4, 76}, {5, 54}, {7, 40}}},
        {"Maximum", 25, {{3, 7}}},
        {"Minimum", 26, {{3, 7}}},
        {"Lines",
         1,
         {{14, 12},
          {3, 7},
          {4, 51},
          {5, 212},
          {18, 30},
          {6, 145},
          {7, 12},
          {17, 66},
          {15, 1},
          {16, 0},
          {8, 200},
          {9, 100},
          {10, 50}}},
        {"Points", 43, {{12, 12}, {3, 7}, {4, 514}, {5, 5}, {14, 30}, {13, 1}, {6, 200}, {7, 100}, {8, 50}}},
        {"Circles",
         2,
         {{14, 12},
          {3, 7},
          {4, 51},
          {5, 212},
          {18, 30},
          {7, 10},
          {17, 50},
          {15, 1},
          {16, 0},
          {8, 200},
          {9, 100},
          {10, 50}}},
        {"Rectangles",
         3,
         {{14, 12},
          {3, 7},
          {4, 51},
          {5, 212},
          {6, 305},
          {18, 40},
          {7, 12},
          {17, 66},
          {15, 1},
          {16, 0},
          {8, 200},
          {9, 100},
          {10, 50}}},
        {"Splines",
         4,
         {{15, 12},
          {3, 7},
          {4, 51},
          {5, 13},
          {7, 305},
          {18, 40},
          {8, 12},
          {17, 66},
          {16, 1},
          {9, 200},
          {10, 100},
          {11, 50}}},
        {"Worms",
         37,
         {{14, 12}, {3, 7}, {4, 51}, {5, 212}, {6, 305}, {7, 10}, {16, 50}, {15, 1}, {8, 200}, {9, 100}, {10, 50}}},
        {"Fibers",
         59,
         {{16, 12}, {3, 7}, {4, 29}, {5, 212}, {6, 7}, {12, 40}, {7, 12}, {11, 66}, {8, 200}, {9, 100}, {10, 50}}},
        {"Trees",
         58,
         {{15, 12},
          {3, 7},
          {4, 51},
          {19, 21},
          {5, 305},
          {6, 4},
          {8, 12},
          {17, 66},
          {16, 1},
          {9, 200},
          {10, 100},
          {11, 50}}},
        {"Generate Noise", 21, {{13, 12}, {3, 7}, {4, 26}, {5, 22}, {6, 30}, {14, 1}, {7, 200}, {8, 100}, {9, 50}}},
        {"Blobs", 20, {{13, 12}, {3, 7}, {4, 51}, {5, 212}, {14, 1}, {7, 200}, {8, 100}, {9, 50}}},
        {"Plasma", 5, {{11, 12}, {3, 7}, {4, 128}, {12, 1}, {5, 200}, {6, 100}, {7, 50}}},
        {"Sine Plasma", 24, {{13, 12}, {3, 8}, {4, 7}, {5, 76}, {6, 101}, {7, 200}, {8, 100}, {9, 50}}},
        {"Fractal Plasma", 55, {{10, 12}, {3, 7}, {11, 1}, {4, 200}, {5, 100}, {6, 50}}},
        {"Generate Perlin Noise", 11, {{12, 12}, {3, 7}, {4, 26}, {5, 22}, {13, 1}, {6, 200}, {7, 100}, {8, 50}}},
        {"Pattern", 42, {{10, 12}, {3, 25}, {4, 21}, {12, 30}, {5, 10}, {11, 50}, {6, 2}, {13, 1}}},
        {"Twirl", 6, {{3, -174}, {4, 21}, {5, 30}, {7, 1}}},
        {"Sine Distortion", 13, {{3, 205}, {4, 170}, {5, 10}, {6, 13}, {7, 400}, {8, 532}, {9, 1}}},
        {"Kaleidoscope", 49, {{3, 205}, {4, 170}, {5, 10}, {6, 2}}},
        {"Scratch", 56, {{3, 7}, {4, 25}, {5, 85}, {6, 109}, {7, 1}, {9, 0}}},
        {"Waves", 16, {{3, 257}, {4, 106}, {6, 109}, {5, 1}}},
        {"Divider", 17, {{3, 25}, {4, 21}}},
        {"Carpet", 18, {{3, 128}, {4, 106}}},
        {"Glass", 39, {{3, 7}, {4, 257}, {5, 5}}},
        {"Voxel", 22, {{3, 29}}},
        {"Zoom", 50, {{3, 258}, {4, -574}, {5, -390}, {7, 1}}},
        {"Rotate", 51, {{3, -174}, {4, 213}}},
        {"Tilt", 54, {{3, -485}, {4, -574}}},
        {"Seamless", 52, {{3, 77}}},
    };
    return calls;
}

TEST(RunnerCalls, EveryNameSetsItsValuesInTheListedOrder) {
    std::set<std::string> names;
    for (const Expected& e : StandardCalls()) {
        SCOPED_TRACE(e.name);
        const effects::ScriptCall call = CallOf(e.name, Standard(), 200, 100);
        EXPECT_EQ(call.effect, e.effect);
        EXPECT_EQ(ValuesOf(call), e.values);
        names.insert(e.name);
    }
    for (const effects::CatalogueEntry& e : effects::EffectCatalogue())
        if (e.form() == effects::EffectForm::ScriptForm || e.form() == effects::EffectForm::ScriptTwoPass) {
            EXPECT_EQ(names.count(e.name), 1u) << e.name << " has no row";
        }
    EXPECT_EQ(names.size(), 35u);
}

// The worked numbers: counts that grow with the area, the ends of the ranges, the double
// factors (100 x 2.55 is just below 255, 100 x 3.6 and 100 x 7.2 - 360 are exactly 360 in
// double precision and would not be in single), truncation toward zero.
TEST(RunnerCalls, WorkedNumbers) {
    struct Case {
        const char* name;
        int width, height;
        std::array<std::int32_t, 6> p;  // tenths
        int number, value;
    };
    const Case cases[] = {
        {"Lines", 1000, 1000, {50}, 4, 500},
        {"Lines", 50, 50, {50}, 4, 5},
        {"Points", 1000, 1000, {50}, 4, 5000},
        {"Bump", 10, 10, {0, 0, 0}, 5, -25},
        {"Bump", 10, 10, {0, 0, 1000}, 5, 25},
        {"Maximum", 10, 10, {0}, 3, 1},
        {"Minimum", 10, 10, {1000}, 3, 26},
        {"Colorize", 10, 10, {1000}, 3, 254},
        {"Colorize", 10, 10, {200}, 3, 51},
        {"Adjust HSV", 10, 10, {1000}, 3, 360},
        {"Twirl", 10, 10, {1000, 5, 0}, 3, 360},
        {"Twirl", 10, 10, {1000, 5, 0}, 4, 1},
        {"Twirl", 10, 10, {1000, 5, 0}, 5, 1},
        {"Rotate", 10, 10, {0, 0}, 3, -360},
        {"Rotate", 10, 10, {0, 0}, 4, 1},
        {"Zoom", 10, 10, {0, 499, 1000}, 4, -1},
        {"Zoom", 10, 10, {0, 499, 1000}, 5, 1000},
        {"Tilt", 10, 10, {500, 0}, 3, 0},
        {"Tilt", 10, 10, {500, 0}, 4, -1000},
        {"Sine Plasma", 10, 10, {1000, 990}, 4, 33},
        {"Voxel", 10, 10, {0}, 3, 4},
        {"Fibers", 10, 10, {1000}, 4, 104},
    };
    for (const Case& c : cases) {
        EffectValues v;
        v.p = c.p;
        const Values got = ValuesOf(CallOf(c.name, v, c.width, c.height));
        int value = INT_MIN;
        for (auto [number, x] : got)
            if (number == c.number) value = x;
        EXPECT_EQ(value, c.value) << c.name << " value " << c.number;
    }
}

using RunnerEffects = EffectTest;

// Through the export, each name gives exactly the runner's result for its values: ScriptForm
// effects see B, G, R, A bytes, and a distortion's two runs move the alpha exactly as one run
// over all four bytes would.
TEST_F(RunnerEffects, TheLayerReceivesTheRunnersResult) {
    for (const Expected& e : StandardCalls()) {
        SCOPED_TRACE(e.name);
        MakeEffectImage(200, 100);
        std::vector<std::uint8_t> expected = Layer32();
        const std::vector<std::uint8_t> before = expected;
        const bool twoPass = effects::FindEffect(e.name)->form() == effects::EffectForm::ScriptTwoPass;
        {
            script::EffectRun run;
            ASSERT_TRUE(run.Start());
            ASSERT_TRUE(run.AddEffect(e.effect, 1));
            for (auto [number, value] : e.values) run.SetEffectValue(0, number, value);
            if (!twoPass) kit::SwapRedBlue(View(expected));
            ASSERT_TRUE(run.RunOnImage(View(expected)));
            if (!twoPass) kit::SwapRedBlue(View(expected));
        }
        Process(e.name, Standard());
        const std::vector<std::uint8_t> layer = Layer32();
        EXPECT_EQ(layer, expected);
        EXPECT_NE(layer, before) << "the values change the picture";
        if (twoPass) {
            bool alphaMoved = false;
            for (std::size_t i = 3; i < layer.size(); i += 4) alphaMoved = alphaMoved || layer[i] != before[i];
            EXPECT_TRUE(alphaMoved);
        }
    }
}

// A transparent hole moves with the colour around it: "Carpet" with a 20 x 15 tile on a
// 40 x 30 layer mirrors the top-left quarter into the other three, holes and all.
TEST_F(RunnerEffects, ADistortionMovesTheLayersHolesWithItsColour) {
    constexpr int W = 40, H = 30;
    MakeEffectImage(W, H);
    std::vector<std::uint8_t> picture = Layer32();
    for (int y = 5; y < 12; ++y)
        for (int x = 3; x < 9; ++x) picture[(static_cast<std::size_t>(y) * W + x) * 4 + 3] = 0;
    ORV_LoadRGBA32(picture.data(), W * 4, 0);
    EffectValues v;
    v.p = {40, 30};  // a = 4 x 5, b = 3 x 5
    Process("Carpet", v);
    const std::vector<std::uint8_t> layer = Layer32();
    auto fold = [](int i, int a) { return i < a ? i : 2 * a - 1 - i; };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(layer[(static_cast<std::size_t>(y) * W + x) * 4 + c],
                          picture[(static_cast<std::size_t>(fold(y, 15)) * W + fold(x, 20)) * 4 + c])
                    << x << "," << y << " byte " << c;
}

using GeneratorEffects = EffectTest;

// Each generator over a flat layer: alpha kept (every catalogue call paints over), the
// host's colour itself where a shape covers a pixel wholly, the same picture for the same
// seed and another for another seed.
TEST_F(GeneratorEffects, DrawInTheHostsColourOverTheLayerFromTheirSeed) {
    struct Case {
        const char* name;
        std::array<std::int32_t, 6> p;
        bool wholeShapes;  // some pixel takes exactly the host's colour
        bool seeded;
    };
    const Case cases[] = {
        {"Lines", {300, 200, 0, 300, 120, 0}, true, true},
        {"Points", {100, 200, 1000}, true, true},
        {"Circles", {300, 20, 0, 0, 1000}, true, true},
        {"Rectangles", {300, 20, 20, 0, 0, 1000}, true, true},
        {"Splines", {100, 500, 200, 0, 200, 1000}, true, true},
        {"Worms", {200, 200, 300, 160, 1000}, true, true},
        {"Trees", {50, 200, 300, 30, 120, 1000}, true, true},
        {"Blobs", {100, 10}, true, true},
        {"Fibers", {200, 300, 100, 500, 1000, 1000}, false, true},
        {"Generate Noise", {1000, 10, 1000}, false, true},
        {"Plasma", {500}, false, true},
        {"Fractal Plasma", {0}, false, true},
        {"Generate Perlin Noise", {200, 500}, false, true},
        {"Sine Plasma", {300, 300, 500, 0}, false, false},
        {"Pattern", {100, 100, 0, 120, 800}, false, false},
    };
    constexpr int W = 120, H = 90;
    auto drawn = [&](const Case& c, int seed) {
        MakeImage(W, H);
        ORV_Clear(120, 130, 140, 77);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
        EffectValues v;
        v.p = c.p;
        v.n3 = seed;
        v.n10 = 0;  // "Pattern": a checker
        Process(c.name, v);
        return Layer32();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> first = drawn(c, 11);
        std::size_t changed = 0, host = 0;
        for (std::size_t i = 0; i < first.size(); i += 4) {
            ASSERT_EQ(first[i + 3], 77) << "alpha kept";
            changed += first[i] != 120 || first[i + 1] != 130 || first[i + 2] != 140 ? 1 : 0;
            host += first[i] == 200 && first[i + 1] == 100 && first[i + 2] == 50 ? 1 : 0;
        }
        EXPECT_GT(changed, 0u);
        if (c.wholeShapes) {
            EXPECT_GT(host, 0u) << "the host's colour, R first";
        }
        EXPECT_EQ(drawn(c, 11), first) << "repeatable from its seed";
        if (c.seeded) {
            EXPECT_NE(drawn(c, 12), first) << "another seed, another picture";
        }
    }
}

// "Points" with slider 1 on a 100 x 100 picture: CountScaleLarge x 1 = 10 dots of one pixel
// at full opacity, each exactly the host's colour.
TEST_F(GeneratorEffects, PointsDrawTheirCountOfDots) {
    MakeImage(100, 100);
    ORV_Clear(0, 0, 0, 255);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    EffectValues v;
    v.p = {10, 0, 1000};
    Process("Points", v);
    const std::vector<std::uint8_t> layer = Layer32();
    std::size_t dots = 0;
    for (std::size_t i = 0; i < layer.size(); i += 4) {
        if (layer[i] == 0 && layer[i + 1] == 0 && layer[i + 2] == 0) continue;
        ++dots;
        EXPECT_EQ(layer[i], 200);
        EXPECT_EQ(layer[i + 1], 100);
        EXPECT_EQ(layer[i + 2], 50);
    }
    EXPECT_GE(dots, 8u);
    EXPECT_LE(dots, 10u);
}

}  // namespace
}  // namespace orv::test
