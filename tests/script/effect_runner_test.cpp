#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "script/effect_runner.h"
#include "script/effect_table.h"

namespace orv::script {
namespace {

struct Picture {
    int width, height;
    std::vector<std::uint8_t> bytes;
    Picture(int w, int h, std::array<std::uint8_t, 4> fill = {0, 0, 0, 255})
        : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4) {
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = fill[i % 4];
    }
    kit::ImageView view() { return {bytes.data(), width, height, 4, static_cast<std::ptrdiff_t>(width) * 4}; }
    std::uint8_t* at(int x, int y) { return bytes.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    std::array<std::uint8_t, 4> pixel(int x, int y) { return {at(x, y)[0], at(x, y)[1], at(x, y)[2], at(x, y)[3]}; }
};

// A picture with a smooth pattern in every byte.
Picture Pattern(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                p.at(x, y)[c] = static_cast<std::uint8_t>(128 + 100 * std::sin((x + 3 * c) / 5.0 + y / (7.0 + c)));
    return p;
}

using Values = std::map<int, int>;

// Runs one effect with the values given (the others at their defaults).
bool RunEffect(Picture& p, int effect, const Values& values) {
    EffectRun run;
    if (!run.Start() || !run.AddEffect(effect, 1)) return false;
    for (const auto& [k, v] : values) run.SetEffectValue(0, k, v);
    return run.RunOnImage(p.view());
}

TEST(EffectTable, NumbersAreUniqueAndEveryDefaultLiesInItsRange) {
    std::set<int> numbers;
    for (const EffectEntry& e : Effects()) {
        EXPECT_TRUE(numbers.insert(e.number).second) << e.number;
        std::set<int> own;
        for (const ValueSpec& s : e.values) {
            EXPECT_TRUE(s.number >= 3 && s.number < kValueCount) << e.name << " value " << s.number;
            EXPECT_TRUE(own.insert(s.number).second) << e.name << " lists value " << s.number << " twice";
            EXPECT_TRUE(s.lo <= s.fallback && s.fallback <= s.hi) << e.name << " value " << s.number;
        }
        EXPECT_EQ(HeldToRanges(e, DefaultValues(e)), DefaultValues(e)) << e.name;
    }
    EXPECT_EQ(numbers.size(), 35u);
    EXPECT_EQ(FindEffect(7), nullptr);
}

TEST(EffectRunner, FollowsTheProtocolAndAddressesEffectsByIndex) {
    Picture p = Pattern(8, 8);
    const auto before = p.bytes;
    EffectRun run;
    EXPECT_FALSE(run.AddEffect(51, 1)) << "before Start";
    EXPECT_FALSE(run.RunOnImage(p.view()));
    ASSERT_TRUE(run.Start());
    EXPECT_FALSE(run.RunOnImage(p.view())) << "no effect yet";
    EXPECT_FALSE(run.AddEffect(7, 1)) << "no effect 7";
    EXPECT_FALSE(run.AddEffect(-1, 1));
    ASSERT_TRUE(run.AddEffect(51, 1));
    ASSERT_TRUE(run.AddEffect(26, 1));
    run.SetEffectValue(1, 3, 5);  // the second effect
    run.SetEffectValue(2, 3, 5);  // no third: nothing
    run.SetEffectValue(0, 24, 5);
    run.SetEffectValue(0, -1, 5);
    EXPECT_EQ(run.script().effects[1].values[3], 5);
    EXPECT_EQ(run.script().effects[0].values[3], 0);
    EXPECT_FALSE(run.RunOnImage({p.bytes.data(), 8, 8, 3, 24})) << "3 bytes a pixel";
    EXPECT_EQ(p.bytes, before);
    for (int i = 2; i < kMaxEffects; ++i) ASSERT_TRUE(run.AddEffect(51, 1));
    EXPECT_FALSE(run.AddEffect(51, 1)) << "65th effect";
    run.Finish();
    EXPECT_FALSE(run.AddEffect(51, 1)) << "after Finish";
    EXPECT_TRUE(run.Start());
    EXPECT_TRUE(run.script().effects.empty()) << "nothing of the last run";
}

TEST(EffectRunner, OpacityMixesWithThePictureAndADisabledEffectIsSkipped) {
    Picture full(6, 4, {10, 20, 30, 40}), half = full, off = full;
    // Fractal plasma as a ramp toward white, replacing.
    ASSERT_TRUE(RunEffect(full, 55, {{11, 1}, {4, 255}, {5, 255}, {6, 255}, {10, 0}}));
    Values halfValues{{11, 1}, {4, 255}, {5, 255}, {6, 255}, {10, 0}, {1, 50}};
    ASSERT_TRUE(RunEffect(half, 55, halfValues));
    for (std::size_t i = 0; i < full.bytes.size(); ++i) {
        const int before = Picture(6, 4, {10, 20, 30, 40}).bytes[i];
        EXPECT_EQ(half.bytes[i], (before * 50 + full.bytes[i] * 50 + 50) / 100) << i;
    }
    halfValues[0] = 0;
    ASSERT_TRUE(RunEffect(off, 55, halfValues));
    EXPECT_EQ(off.bytes, Picture(6, 4, {10, 20, 30, 40}).bytes);
}

// Every distortion moves all four bytes of a pixel alike: a picture whose four bytes are
// equal in every pixel keeps them equal, so the alpha carried in byte 0 by the first run and
// the colour of the second run land in the same places.
TEST(Distortions, MoveAllFourBytesAlike) {
    const std::vector<std::pair<int, Values>> cases = {
        {6, {{3, 150}, {4, 70}, {5, 90}}},
        {6, {{3, -300}, {7, 0}}},
        {13, {{3, 200}, {4, 150}, {5, 4}, {6, 2}, {9, 1}}},
        {49, {{3, 40}, {4, 130}, {5, 7}, {6, 0}}},
        {56, {{3, 3}, {4, 40}, {5, 30}, {7, 1}, {9, 1}}},
        {16, {{3, 150}, {4, 80}, {5, 1}, {6, 60}}},
        {17, {{3, 3}, {4, 25}}},
        {18, {{3, 9}, {4, 6}}},
        {39, {{3, 4}, {4, 120}, {5, 6}}},
        {22, {{3, 7}}},
        {50, {{3, 230}, {4, 400}, {5, -300}, {7, 1}}},
        {51, {{3, 37}, {4, 120}}},
        {54, {{3, 300}, {4, -200}}},
        {52, {{3, 9}}},
    };
    for (const auto& [effect, values] : cases) {
        Picture p = Pattern(41, 29);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) std::fill(p.at(x, y) + 1, p.at(x, y) + 4, p.at(x, y)[0]);
        const auto before = p.bytes;
        ASSERT_TRUE(RunEffect(p, effect, values)) << effect;
        EXPECT_NE(p.bytes, before) << "effect " << effect << " changed nothing";
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const auto px = p.pixel(x, y);
                ASSERT_TRUE(px[1] == px[0] && px[2] == px[0] && px[3] == px[0])
                    << "effect " << effect << " at " << x << "," << y;
            }
    }
}

// Values that leave the picture where it is give it back exactly.
TEST(Distortions, NeutralValuesGiveThePictureBack) {
    const std::vector<std::pair<int, Values>> cases = {
        {6, {{3, 0}}},          {13, {{3, 0}, {4, 0}}}, {16, {{4, 0}}},           {17, {{4, 0}}},
        {39, {{5, 0}}},         {50, {{3, 100}}},       {51, {{3, 0}, {4, 100}}}, {51, {{3, 360}, {4, 100}}},
        {54, {{3, 0}, {4, 0}}}, {52, {{3, 0}}},         {56, {{4, 0}}},           {18, {{3, 2000}, {4, 2000}}},
    };
    for (const auto& [effect, values] : cases) {
        Picture p = Pattern(23, 17);
        const auto before = p.bytes;
        ASSERT_TRUE(RunEffect(p, effect, values)) << effect;
        EXPECT_EQ(p.bytes, before) << "effect " << effect;
    }
}

TEST(Distortions, SeamlessMakesOppositeEdgesMeet) {
    Picture p = Pattern(40, 30);
    ASSERT_TRUE(RunEffect(p, 52, {{3, 12}}));
    // Across each edge the picture now continues: the difference between the last and the first
    // column is no larger than between neighbours inside.
    int across = 0, inside = 0;
    for (int y = 0; y < p.height; ++y)
        for (int c = 0; c < 4; ++c) {
            across = std::max(across, std::abs(p.at(p.width - 1, y)[c] - p.at(0, y)[c]));
            inside = std::max(inside, std::abs(p.at(1, y)[c] - p.at(0, y)[c]));
        }
    EXPECT_LE(across, inside + 1);
}

TEST(Filters, KeepAlphaAndDoWhatTheirNameSays) {
    const std::vector<std::pair<int, Values>> cases = {
        {28, {{3, 40}, {4, 200}}},
        {32, {{3, 90}, {4, 150}}},
        {19, {}},
        {27, {{4, 20}}},
        {23, {{7, 30}}},
        {25, {{3, 2}}},
        {26, {{3, 2}}},
    };
    for (const auto& [effect, values] : cases) {
        Picture p = Pattern(19, 13);
        const Picture before = p;
        ASSERT_TRUE(RunEffect(p, effect, values)) << effect;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) ASSERT_EQ(p.at(x, y)[3], before.bytes[(y * 19 + x) * 4 + 3]) << effect;
    }
    // Colorize: saturation 0 gives grey of the pixel's HSL lightness.
    Picture c(1, 1, {10, 200, 90, 255});  // B, G, R: lightness (200 + 10) / 2 = 105
    ASSERT_TRUE(RunEffect(c, 28, {{4, 0}}));
    EXPECT_EQ(c.pixel(0, 0), (std::array<std::uint8_t, 4>{105, 105, 105, 255}));
    // Colorize: full saturation, hue 0 (red) at lightness 128 is pure red; lightness value 0
    // makes it black.
    Picture red(1, 1, {0, 0, 255, 255});
    ASSERT_TRUE(RunEffect(red, 28, {{3, 0}, {4, 255}, {5, 128}}));
    EXPECT_EQ(red.pixel(0, 0), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    ASSERT_TRUE(RunEffect(red, 28, {{5, 0}}));
    EXPECT_EQ(red.pixel(0, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
    // Adjust HSV: a turn of 120 degrees takes red to green; value 50 % halves it.
    Picture hsv(1, 1, {0, 0, 200, 255});
    ASSERT_TRUE(RunEffect(hsv, 32, {{3, 120}, {5, 50}}));
    EXPECT_EQ(hsv.pixel(0, 0), (std::array<std::uint8_t, 4>{0, 100, 0, 255}));
    // Edge: flat areas have no edges; a step gives its Sobel magnitude (4 x 100 at gain 1).
    Picture step(6, 3, {0, 0, 0, 255});
    for (int y = 0; y < 3; ++y)
        for (int x = 3; x < 6; ++x) step.at(x, y)[0] = 50;
    ASSERT_TRUE(RunEffect(step, 19, {}));
    EXPECT_EQ(step.at(0, 1)[0], 0);
    EXPECT_EQ(step.at(2, 1)[0], 200);
    EXPECT_EQ(step.at(3, 1)[0], 200);
    // Maximum and Minimum over radius 1 widen and narrow a bright dot.
    Picture dot(5, 5, {0, 0, 0, 255});
    dot.at(2, 2)[1] = 90;
    Picture wide = dot;
    ASSERT_TRUE(RunEffect(wide, 25, {{3, 1}}));
    EXPECT_EQ(wide.at(1, 1)[1], 90);
    EXPECT_EQ(wide.at(0, 0)[1], 0);
    ASSERT_TRUE(RunEffect(dot, 26, {{3, 1}}));
    EXPECT_EQ(dot.at(2, 2)[1], 0);
    // Emboss2 without the mix and Bump on a flat picture: the flat shade sin(elevation).
    Picture flat(4, 4, {100, 100, 100, 255}), bump = flat;
    ASSERT_TRUE(RunEffect(flat, 23, {{5, 30}}));
    EXPECT_NEAR(flat.at(1, 1)[2], 127.5, 0.5);  // 255 x sin 30
    ASSERT_TRUE(RunEffect(bump, 27, {{3, 256}, {5, 10}}));
    EXPECT_EQ(bump.at(1, 1)[0], static_cast<int>(std::floor(100 * std::sqrt(0.5) + 25.5 + 0.5)));
}

// What the drawing generators draw: counts, colours, coverage, and the same picture from the
// same seed.
struct Drawn {
    std::size_t changed = 0;
    std::set<std::array<std::uint8_t, 4>> colours;
};

Drawn Compare(Picture& after, const Picture& before) {
    Drawn d;
    for (std::size_t i = 0; i < after.bytes.size(); i += 4)
        if (!std::equal(after.bytes.begin() + i, after.bytes.begin() + i + 4, before.bytes.begin() + i)) {
            ++d.changed;
            d.colours.insert({after.bytes[i], after.bytes[i + 1], after.bytes[i + 2], after.bytes[i + 3]});
        }
    return d;
}

// 4-connected regions of changed pixels.
int Regions(Picture& after, const Picture& before) {
    const int w = after.width, h = after.height;
    std::vector<int> seen(static_cast<std::size_t>(w) * h, 0);
    auto changed = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        return !std::equal(after.bytes.begin() + i, after.bytes.begin() + i + 4, before.bytes.begin() + i);
    };
    int regions = 0;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[static_cast<std::size_t>(y0) * w + x0] || !changed(x0, y0)) continue;
            ++regions;
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            seen[static_cast<std::size_t>(y0) * w + x0] = 1;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                    int& s = seen[static_cast<std::size_t>(ny[k]) * w + nx[k]];
                    if (!s && changed(nx[k], ny[k])) {
                        s = 1;
                        stack.push_back({nx[k], ny[k]});
                    }
                }
            }
        }
    return regions;
}

TEST(Generators, DrawTheirShapesInTheHostsColour) {
    const Picture blank(300, 200, {255, 255, 255, 77});
    struct Case {
        const char* name;
        int effect;
        Values values;
        int regions;
        std::size_t minPixels, maxPixels;
        bool antialiased;
    };
    // Colours arrive as R, G, B and appear as B, G, R: R 200, G 40, B 10 is bytes 10, 40, 200.
    const std::vector<Case> cases = {
        {"circles",
         2,
         {{3, 5}, {4, 3}, {5, 20}, {18, 0}, {16, 0}, {8, 200}, {9, 40}, {10, 10}},
         3,
         2 * 300,
         3 * 330,
         false},
        {"rectangles",
         3,
         {{3, 8}, {4, 4}, {5, 12}, {6, 8}, {18, 0}, {16, 0}, {8, 200}, {9, 40}, {10, 10}},
         4,
         3 * 96,
         4 * 96,
         false},
        {"points", 43, {{3, 2}, {4, 25}, {5, 0}, {6, 200}, {7, 40}, {8, 10}}, 25, 25, 25, false},
        {"lines",
         1,
         {{3, 1}, {4, 2}, {5, 30}, {18, 0}, {7, 2}, {16, 0}, {8, 200}, {9, 40}, {10, 10}},
         2,
         2 * 55,
         2 * 70,
         false},
        {"trees", 58, {{3, 1}, {4, 1}, {5, 40}, {6, 0}, {8, 3}, {9, 200}, {10, 40}, {11, 10}}, 1, 120, 200, true},
    };
    for (const Case& c : cases) {
        Picture p = blank;
        ASSERT_TRUE(RunEffect(p, c.effect, c.values)) << c.name;
        const Drawn d = Compare(p, blank);
        EXPECT_EQ(Regions(p, blank), c.regions) << c.name;
        EXPECT_GE(d.changed, c.minPixels) << c.name;
        EXPECT_LE(d.changed, c.maxPixels) << c.name;
        // Without antialiasing every touched pixel is the colour, alpha kept (mode 12); strokes
        // are always antialiased, and their inside is the colour.
        if (!c.antialiased) {
            EXPECT_EQ(d.colours, (std::set<std::array<std::uint8_t, 4>>{{10, 40, 200, 77}})) << c.name;
        }
        EXPECT_EQ(d.colours.count({10, 40, 200, 77}), 1u) << c.name;
        Picture again = blank;
        ASSERT_TRUE(RunEffect(again, c.effect, c.values));
        EXPECT_EQ(again.bytes, p.bytes) << c.name << " repeats from its seed";
        Values other = c.values;
        other[3] += 1;
        Picture moved = blank;
        ASSERT_TRUE(RunEffect(moved, c.effect, other));
        EXPECT_NE(moved.bytes, p.bytes) << c.name << " with another seed";
    }
}

TEST(Generators, ModeZeroReplacesAndRandomColoursDiffer) {
    const Picture clear(120, 80, {0, 0, 0, 0});
    Picture p = clear;
    ASSERT_TRUE(RunEffect(p, 2, {{4, 6}, {5, 16}, {14, 0}, {15, 1}, {16, 0}, {18, 0}}));
    const Drawn d = Compare(p, clear);
    EXPECT_GE(d.colours.size(), 5u) << "six circles in their own colours";
    for (const auto& c : d.colours) EXPECT_EQ(c[3], 255) << "mode 0 makes what it covers opaque";
    // Antialiased, at half opacity: the edge pixels blend, and none goes past the colour.
    Picture soft = clear;
    ASSERT_TRUE(RunEffect(soft, 2, {{4, 1}, {5, 30}, {17, 50}, {8, 255}, {14, 12}}));
    const Drawn s = Compare(soft, clear);
    EXPECT_GT(s.colours.size(), 2u);
    for (const auto& c : s.colours) {
        EXPECT_LE(c[2], 128);
        EXPECT_EQ(c[3], 0);
    }
}

TEST(Generators, FieldsCoverThePictureAsTheirValuesSay) {
    // Generate Noise: with probability 30 % a grain moves; monochrome grains stay grey.
    Picture noise(200, 150, {128, 128, 128, 255});
    ASSERT_TRUE(RunEffect(noise, 21, {{4, 101}, {5, 1}, {6, 30}, {14, 1}}));
    const Drawn n = Compare(noise, Picture(200, 150, {128, 128, 128, 255}));
    EXPECT_NEAR(static_cast<double>(n.changed) / (200 * 150), 0.30, 0.02);
    for (const auto& c : n.colours) EXPECT_TRUE(c[0] == c[1] && c[1] == c[2]);
    // Grains of 10 px change whole 10 x 10 squares.
    Picture grains(100, 100, {128, 128, 128, 255});
    ASSERT_TRUE(RunEffect(grains, 21, {{4, 101}, {5, 10}, {6, 50}}));
    for (int y = 0; y < 100; y += 10)
        for (int x = 0; x < 100; x += 10)
            for (int k = 1; k < 10; ++k) ASSERT_EQ(grains.pixel(x + k, y + k), grains.pixel(x, y));
    // Blobs: every drawn pixel takes the colour; one ball of radius r covers about pi r^2.
    Picture blobs(200, 200, {255, 255, 255, 255});
    ASSERT_TRUE(RunEffect(blobs, 20, {{4, 1}, {5, 20}, {7, 0}, {8, 0}, {9, 250}}));
    const Drawn b = Compare(blobs, Picture(200, 200, {255, 255, 255, 255}));
    EXPECT_EQ(b.colours, (std::set<std::array<std::uint8_t, 4>>{{250, 0, 0, 255}}));
    EXPECT_GT(b.changed, 3.14 * 5 * 5);
    EXPECT_LT(b.changed, 3.15 * 20 * 20 + 200);
    // Plasma, Perlin noise and the sine plasma span much of the range and repeat from their
    // values.
    for (const auto& [effect, values] :
         std::vector<std::pair<int, Values>>{{5, {{4, 100}}},
                                             {55, {}},
                                             {11, {{4, 30}}},
                                             {24, {{5, 120}}},
                                             {59, {{7, 25}, {8, 255}, {9, 255}, {10, 255}}}}) {
        Picture a(128, 96), again(128, 96);
        ASSERT_TRUE(RunEffect(a, effect, values));
        ASSERT_TRUE(RunEffect(again, effect, values));
        EXPECT_EQ(a.bytes, again.bytes) << effect;
        int lo = 255, hi = 0;
        for (std::size_t i = 0; i < a.bytes.size(); i += 4)
            lo = std::min<int>(lo, a.bytes[i]), hi = std::max<int>(hi, a.bytes[i]);
        EXPECT_GT(hi - lo, effect == 59 ? 60 : 150) << effect;
    }
}

TEST(Generators, PatternMultipliesItsInkIntoThePicture) {
    // Vertical stripes 2 px thick every 8 px at 50 % darkness; inverted, the paper darkens.
    Picture p(32, 4, {200, 100, 50, 9});
    ASSERT_TRUE(RunEffect(p, 42, {{3, 8}, {4, 8}, {5, 2}, {6, 2}, {11, 50}}));
    int dark = 0;
    for (int x = 0; x < 32; ++x) {
        const auto px = p.pixel(x, 1);
        const bool ink = px == std::array<std::uint8_t, 4>{100, 50, 25, 9};
        EXPECT_TRUE(ink || px == (std::array<std::uint8_t, 4>{200, 100, 50, 9})) << x;
        dark += ink;
    }
    EXPECT_EQ(dark, 8);
    Picture inverted(32, 4, {200, 100, 50, 9});
    ASSERT_TRUE(RunEffect(inverted, 42, {{3, 8}, {4, 8}, {5, 2}, {6, 8}, {11, 50}, {13, 1}}));  // kind 8 is 2
    int darkInverted = 0;
    for (int x = 0; x < 32; ++x) darkInverted += inverted.pixel(x, 1)[0] == 100;
    EXPECT_EQ(darkInverted, 24);
}

}  // namespace
}  // namespace orv::script
