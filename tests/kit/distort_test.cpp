/*
 * Runs the picture distortions on small synthetic pictures whose pixel values tell where each
 * pixel came from, so that a shift can be read off the output. A TransformList is filled by its
 * Add methods, which return false on bad values, and is then applied by Process from a source view
 * into a separate output of the same size. PolygonWarp maps one four-cornered area onto another in
 * a single call, and Whirl turns points rather than pixels. Most checks compare bytes exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "kit/distort/polygon_warp.h"
#include "kit/distort/whirl.h"
#include "kit/transform.h"

namespace orv::kit {
namespace {

// A tightly packed picture of 4 bytes a pixel that owns its memory. The views and pointers it
// hands out point into data, so the Picture must outlive them, and at() does no bounds check. The
// fill value goes into all four bytes, the alpha included.
struct Picture {
    int width, height;
    std::vector<std::uint8_t> data;
    Picture(int w, int h, std::uint8_t fill = 0)
        : width(w), height(h), data(static_cast<std::size_t>(w) * h * 4, fill) {}
    ImageView view() { return {data.data(), width, height, 4, static_cast<std::ptrdiff_t>(width) * 4}; }
    std::uint8_t* at(int x, int y) { return data.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

// Neighbouring pixels differ in at least one channel, so a displaced pixel shows up in a byte
// comparison. The products wrap at 256, from x = 37 and y = 24 on, which does no harm as the tests
// compare only against the same ramp.
Picture Ramp(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.at(x, y);
            px[0] = static_cast<std::uint8_t>(x * 7), px[1] = static_cast<std::uint8_t>(y * 11);
            px[2] = static_cast<std::uint8_t>(x + y), px[3] = 255;
        }
    return p;
}

// Where a transform's values run past their ranges it acts as at the nearest end; a value
// that is not a number, or an edge mode outside 0..3, refuses it and leaves the list as it was.
TEST(Distort, ValuesAreHeldToTheirRangesAndBadOnesRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A pair of calls that must give the same picture: one with values out of range, one with the
    // values they are held to. Lambdas without captures convert to these plain function pointers.
    struct Same {
        const char* what;
        bool (*add)(TransformList&);
        bool (*reference)(TransformList&);
    };
    // Each pair differs only in the values being held. The marble pair tests three ends at once:
    // 50 falls to 5.5, 1 rises to 3 and 900 falls to 83.
    const Same cases[] = {
        {"wave amplitude above 20", [](TransformList& l) { return l.AddWave(30, 20, 500, 9, 1); },
         [](TransformList& l) { return l.AddWave(30, 20, 20, 9, 1); }},
        {"wavelength below 2", [](TransformList& l) { return l.AddWave(30, 20, 3, -7, 1); },
         [](TransformList& l) { return l.AddWave(30, 20, 3, 2, 1); }},
        {"zig-zag wavelength below 2", [](TransformList& l) { return l.AddZigZag(30, 20, 4, 0, 1); },
         [](TransformList& l) { return l.AddZigZag(30, 20, 4, 2, 1); }},
        {"pinch strength above 100", [](TransformList& l) { return l.AddPinch(30, 20, 12, 400, 0, 0); },
         [](TransformList& l) { return l.AddPinch(30, 20, 12, 100, 0, 0); }},
        {"spin angle above 180", [](TransformList& l) { return l.AddSpin(30, 20, 12, 999, 0, 0); },
         [](TransformList& l) { return l.AddSpin(30, 20, 12, 180, 0, 0); }},
        {"elliptical axes below 1", [](TransformList& l) { return l.AddElliptical(30, 20, -5, 0, 0, 0, 1); },
         [](TransformList& l) { return l.AddElliptical(30, 20, 1, 1, 0, 0, 1); }},
        {"wow radius below 2", [](TransformList& l) { return l.AddWow(30, 20, 0, 1); },
         [](TransformList& l) { return l.AddWow(30, 20, 2, 1); }},
        {"marble amount above 5.5", [](TransformList& l) { return l.AddMarble(30, 20, 50, 1, 900); },
         [](TransformList& l) { return l.AddMarble(30, 20, 5.5, 3, 83); }},
        {"frosted glass reach above 50", [](TransformList& l) { return l.AddRandom(30, 20, 80, 9); },
         [](TransformList& l) { return l.AddRandom(30, 20, 50, 9); }},
    };
    Picture source = Ramp(30, 20);
    for (const Same& c : cases) {
        TransformList a, b;
        ASSERT_TRUE(c.add(a)) << c.what;
        ASSERT_TRUE(c.reference(b)) << c.what;
        Picture pa(30, 20), pb(30, 20);
        ASSERT_TRUE(a.Process(source.view(), pa.view(), 1, 0));
        ASSERT_TRUE(b.Process(source.view(), pb.view(), 1, 0));
        // The held values are not read back from the list; equal output over the whole picture
        // stands for them.
        EXPECT_EQ(pa.data, pb.data) << c.what;
    }
    TransformList list;
    EXPECT_FALSE(list.AddSpin(30, 20, nan, 10, 0, 0));
    EXPECT_FALSE(list.AddRipple(30, 20, 10, 5, 2, 0, 0, 4)) << "edge mode 4";
    EXPECT_FALSE(list.AddWave(30, 20, 2, 5, -1)) << "edge mode -1";
    EXPECT_FALSE(list.AddElliptical(0, 20, 5, 5, 0, 0, 1)) << "width 0";
    EXPECT_FALSE(list.AddBumpDisplacement(30, 20, 5, ImageView{}));
    EXPECT_TRUE(list.empty());
    // The first transform accepted fixes the list's size at 30 x 20. This would fail if the
    // refused 0 x 20 call above had left its size behind.
    ASSERT_TRUE(list.AddLens(30, 20, 8, 0, 0));
    EXPECT_FALSE(list.AddLens(31, 20, 8, 0, 0)) << "another size than the list's";
}

// A radius below one pixel turns or bends nothing: the picture comes back exactly.
TEST(Distort, ARadiusBelowOnePixelChangesNothing) {
    Picture source = Ramp(17, 13);
    for (int k = 0; k < 4; ++k) {
        TransformList list;
        switch (k) {
        case 0: ASSERT_TRUE(list.AddSpin(17, 13, 0, 90, 0, 0)); break;
        case 1: ASSERT_TRUE(list.AddPinch(17, 13, 0.5, 50, 0, 0)); break;
        case 2: ASSERT_TRUE(list.AddLens(17, 13, 0, 0, 0)); break;
        default: ASSERT_TRUE(list.AddRipple(17, 13, 0, 5, 4, 0, 0, 1)); break;
        }
        Picture out(17, 13);
        ASSERT_TRUE(list.Process(source.view(), out.view(), 2, 0));
        // Equality of every byte also rules out a slight smoothing of pixels that did not move.
        EXPECT_EQ(out.data, source.data) << k;
    }
}

// The centre offsets name the centre ((W + cx) / 2, (H + cy) / 2): a lens at offsets (-W, -H)
// is centred on the top-left corner and leaves the far corner alone.
TEST(Distort, CentreOffsetsMoveTheCentre) {
    Picture source = Ramp(40, 30);
    TransformList list;
    // The centre is ((40 - 40) / 2, (30 - 30) / 2) = (0, 0), with a radius of 20. Pixel (5, 5) is
    // about 7 away and must change, while (25, 5) is about 25 away and must not. Around the
    // picture's middle, (20, 15), that last pixel would be only 11 away and inside the lens, so it
    // tells the two centres apart.
    ASSERT_TRUE(list.AddLens(40, 30, 20, -40, -30));
    Picture out(40, 30);
    ASSERT_TRUE(list.Process(source.view(), out.view(), 1, 0));
    EXPECT_NE(0, std::memcmp(out.at(5, 5), source.at(5, 5), 4));
    EXPECT_EQ(0, std::memcmp(out.at(39, 29), source.at(39, 29), 4));
    EXPECT_EQ(0, std::memcmp(out.at(25, 5), source.at(25, 5), 4));
}

// Red holds the column and green the row, both below 256, so each output pixel names the source
// pixel it was taken from.
TEST(Distort, FrostedGlassMovesByWholeStepsWithinItsReachAndRepeatsFromItsKey) {
    Picture source(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            source.at(x, y)[0] = static_cast<std::uint8_t>(x), source.at(x, y)[1] = static_cast<std::uint8_t>(y);
    // EXPECT is used here because ASSERT returns from the function without a value, which a lambda
    // returning a Picture does not allow.
    auto frost = [&](std::uint64_t key) {
        TransformList list;
        EXPECT_TRUE(list.AddRandom(64, 48, 3, key));
        Picture out(64, 48);
        EXPECT_TRUE(list.Process(source.view(), out.view(), 0, 0));
        return out;
    };
    Picture a = frost(5), b = frost(5), c = frost(6);
    EXPECT_EQ(a.data, b.data);
    EXPECT_NE(a.data, c.data);
    int moved = 0;
    // Staying 3 pixels off the border keeps every source position inside the picture, so the edge
    // mode plays no part.
    for (int y = 3; y < 45; ++y)
        for (int x = 3; x < 61; ++x) {
            EXPECT_LE(std::abs(a.at(x, y)[0] - x), 3);
            EXPECT_LE(std::abs(a.at(x, y)[1] - y), 3);
            moved += a.at(x, y)[0] != x || a.at(x, y)[1] != y;
        }
    // The loops visit 58 x 42 = 2436 pixels, and more than 1948 of them, about 80 percent, must
    // have moved.
    EXPECT_GT(moved, 58 * 42 * 8 / 10);
}

TEST(Distort, MarbleAndBumpDisplacementMoveByTheirAmounts) {
    Picture source(80, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            source.at(x, y)[0] = static_cast<std::uint8_t>(x * 3),
                         source.at(x, y)[1] = static_cast<std::uint8_t>(y * 4);
    // Marble: every pixel moves by at most 4k in each direction, and the veins do move it.
    TransformList marble;
    // The largest move is 4 x 1.5 = 6 pixels. The checks below divide the channels by 3 and 4 to
    // get the source position back and allow 7, one pixel of slack. Their margin of 8 keeps the
    // edges out of it.
    ASSERT_TRUE(marble.AddMarble(80, 60, 1.5, 10, 10));
    Picture m(80, 60);
    ASSERT_TRUE(marble.Process(source.view(), m.view(), 0, 0));
    int moved = 0;
    for (int y = 8; y < 52; ++y)
        for (int x = 8; x < 72; ++x) {
            EXPECT_LE(std::abs(m.at(x, y)[0] / 3 - x), 7);
            EXPECT_LE(std::abs(m.at(x, y)[1] / 4 - y), 7);
            moved += m.at(x, y)[0] != source.at(x, y)[0];
        }
    EXPECT_GT(moved, 100);
    // A constant map of 192 moves everything by s (192 - 128) / 128 = s / 2 down and right.
    std::vector<std::uint8_t> grey(7 * 5, 192);
    TransformList bump;
    // The shift is 8 x (192 - 128) / 128 = 4, so output (10, 10) reads source (14, 14). At (79,
    // 59) it would read (83, 63), which is held to the last pixel. As the 7 x 5 map is constant,
    // the way it is fitted to the 80 x 60 picture does not affect the result.
    ASSERT_TRUE(bump.AddBumpDisplacement(80, 60, 8, ImageView{grey.data(), 7, 5, 1, 7}));
    Picture b(80, 60);
    ASSERT_TRUE(bump.Process(source.view(), b.view(), 1, 0));
    EXPECT_EQ(0, std::memcmp(b.at(10, 10), source.at(14, 14), 4));
    EXPECT_EQ(0, std::memcmp(b.at(79, 59), source.at(79, 59), 4)) << "clamped at the edge";
}

TEST(PolygonWarp, CornersOnThemselvesGiveThePictureBackWhole) {
    Picture source = Ramp(33, 21);
    // This turns the constant alpha of 255 into 165, so the warp must carry a partial alpha
    // through unchanged as well.
    for (auto& b : source.data) b = static_cast<std::uint8_t>(b ^ 0x5A);
    // Corners are pixel positions with the last one included, hence 32 and 20 for a 33 x 21
    // picture. They run from bottom left through top left and top right to bottom right, and
    // source and target must list them in the same order.
    const std::array<PointI, 4> corners{{{0, 20}, {0, 0}, {32, 0}, {32, 20}}};
    for (int sampling = 0; sampling < 3; ++sampling) {
        Picture out(33, 21);
        ASSERT_TRUE(PolygonWarp(source.view(), out.view(), corners, corners, 32, sampling));
        EXPECT_EQ(out.data, source.data) << sampling;
    }
}

TEST(PolygonWarp, DrawsOnlyInsideTheTargetAndFadesItsEdges) {
    Picture source(40, 40, 200);
    const std::array<PointI, 4> s{{{0, 39}, {0, 0}, {39, 0}, {39, 39}}};
    // Shrunk into the middle square 10..29: outside it nothing is written.
    const std::array<PointI, 4> t{{{10, 29}, {10, 10}, {29, 10}, {29, 29}}};
    // The fill of 7 occurs nowhere in the source, so a pixel that still holds 7 was not written.
    Picture out(40, 40, 7);
    ASSERT_TRUE(PolygonWarp(source.view(), out.view(), s, t, 32, 2));
    EXPECT_EQ(out.at(5, 20)[0], 7);
    EXPECT_EQ(out.at(20, 5)[3], 7);
    EXPECT_EQ(out.at(20, 20)[0], 200);
    EXPECT_EQ(out.at(20, 20)[3], 200);
    // A turned target has edge pixels of part coverage: alpha falls in 1/32 steps, colour not.
    const std::array<PointI, 4> turned{{{5, 20}, {20, 5}, {35, 20}, {20, 35}}};
    Picture diamond(40, 40, 0);
    ASSERT_TRUE(PolygonWarp(source.view(), diamond.view(), s, turned, 32, 1));
    int partial = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::uint8_t* px = diamond.at(x, y);
            // The picture started at 0 and the source alpha is 200, so a zero alpha means no
            // coverage worth drawing. Such pixels keep their zero colour and would fail the check
            // that follows.
            if (px[3] == 0) continue;
            // Coverage goes into alpha alone. A pixel half covered keeps colour 200 with an alpha
            // near 100, so the colour is not premultiplied.
            EXPECT_EQ(px[0], 200);
            if (px[3] < 200) {
                ++partial;
                EXPECT_EQ(px[3] * 32 % 200 < 200, true);
            }
        }
    EXPECT_GT(partial, 20);
    // Without antialiasing no pixel is partial.
    Picture hard(40, 40, 0);
    ASSERT_TRUE(PolygonWarp(source.view(), hard.view(), s, turned, 0, 1));
    // Starting at byte 3 in steps of 4 visits just the alpha bytes.
    for (std::size_t i = 3; i < hard.data.size(); i += 4) EXPECT_TRUE(hard.data[i] == 0 || hard.data[i] == 200);
}

// Two outcomes are kept apart: a target without area is a valid request that returns true and
// writes nothing, while a sampling mode or picture the warp cannot work with returns false.
TEST(PolygonWarp, CornersWithoutAreaDrawNothingAndBadPicturesAreRefused) {
    Picture source = Ramp(20, 20), out(20, 20, 9);
    const std::array<PointI, 4> s{{{0, 19}, {0, 0}, {19, 0}, {19, 19}}};
    const std::array<PointI, 4> point{{{10, 10}, {10, 10}, {10, 10}, {10, 10}}};
    // All four corners lie on the diagonal x = y, so they are distinct points that still enclose
    // no area.
    const std::array<PointI, 4> line{{{0, 0}, {5, 5}, {10, 10}, {15, 15}}};
    EXPECT_TRUE(PolygonWarp(source.view(), out.view(), s, point, 32, 2));
    EXPECT_TRUE(PolygonWarp(source.view(), out.view(), s, line, 32, 2));
    EXPECT_EQ(out.data, Picture(20, 20, 9).data);
    EXPECT_FALSE(PolygonWarp(source.view(), out.view(), s, s, 32, 3)) << "sampling 3";
    EXPECT_FALSE(PolygonWarp(source.view(), ImageView{out.data.data(), 20, 20, 3, 60}, s, s, 32, 2));
    EXPECT_FALSE(PolygonWarp(ImageView{}, out.view(), s, s, 32, 2));
}

// The whirl's row form gives every point bit for bit what the one-point form gives, whether
// the row pairs its points about the centre's column (centres on whole and half pixels, the
// centre inside, left of or right of the row, rows longer than one run of the row form) or
// does not (a centre off the half pixels, points not one apart), with and without waves.
TEST(Whirl, TheRowFormTurnsEachPointAsTheOnePointFormDoes) {
    // A run of count points at x0, x0 + step and so on, all sharing one y.
    struct Row {
        double x0, step;
        int count;
    };
    // Centre 150.5 is the middle of the 301-point row, which leaves 150 pairs around it, and 1000
    // lies right of every row. With 7.25 the point at 0.5 would mirror to 14.0, which is not in
    // the row, so no pairing is possible. The loops make 7 x 2 x 3 x 3 = 126 rows.
    for (double cx : {0.0, 3.5, 20.0, 150.5, 301.0, 1000.0, 7.25})
        for (double waves : {0.0, 0.3})
            for (Row row : {Row{0.5, 1, 301}, Row{-4.5, 1, 40}, Row{0.5, 0.75, 60}})
                for (double y : {0.5, 9.5, 40.5}) {
                    const Whirl w{{cx, 30.0}, 1 / 140.0, 1 / 35.0, Radians(120), waves};
                    std::vector<PointF> points;
                    for (int x = 0; x < row.count; ++x) points.push_back({row.x0 + x * row.step, y});
                    // The row form overwrites the points it is given, so it works on a copy and
                    // the originals stay available for the one-point form.
                    std::vector<PointF> turned = points;
                    w(turned.data(), row.count);
                    for (int x = 0; x < row.count; ++x) {
                        const PointF p = w(points[static_cast<std::size_t>(x)]);
                        const PointF& q = turned[static_cast<std::size_t>(x)];
                        // Comparing the bytes is stricter than ==, which would accept 0.0 for
                        // -0.0.
                        ASSERT_TRUE(std::memcmp(&p.x, &q.x, sizeof p.x) == 0 &&
                                    std::memcmp(&p.y, &q.y, sizeof p.y) == 0)
                            << cx << " " << waves << " " << row.x0 << " " << y << " " << x;
                    }
                }
}

}  // namespace
}  // namespace orv::kit
