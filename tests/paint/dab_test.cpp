#include <cstring>
#include <set>

#include "history/undo.h"
#include "paint/dab.h"
#include "paint/dab_pixel.h"
#include "paint_fixture.h"

namespace orv::test {
namespace {

class DabTest : public PaintTest {
  public:
    using PaintTest::SetTool;
    using PaintTest::state;

  protected:
    // A W x H opaque white (0xFF00, alpha 0xFFFF) layer, a hard disc and black paint.
    void SetUpCanvas(int width, int height, int toolSize, int toolBuffer = 16) {
        MakeImage(width, height, 1, toolBuffer);
        Fill(1, 0xFF00, 0xFF00, 0xFF00, 0xFFFF);
        MakeTool(toolSize);
        ORV_SetColor(0, 0, 0);
        ORV_SetSolidBrushMode(0);
        ORV_SetImageBrushMode(0);
        ORV_SetRotateBrushMode(0, 0);
        ORV_SetPixColorVary(0);
        ORV_SetPixLumVary(0);
        state().undo.DirtyRect = ResetDirtyRect(state());
    }

  public:
    // Every tip value set to v.
    void FlatTip(std::uint16_t v) {
        std::fill(state().tip.TipPlane.data(), state().tip.TipPlane.data() + state().tip.TipPlane.size(), v);
    }

  protected:
    // Tip value of tip pixel (x, y) for the patterned tips below: distinct and never 0.
    static std::uint16_t Pattern(int x, int y) { return static_cast<std::uint16_t>(0x1000 + y * 0x400 + x * 0x40); }
    void PatternTip() {
        const int s = state().ToolBufferSize;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                state().tip.TipPlane[static_cast<std::size_t>(y * s + x)] =
                    x < state().tool.Size && y < state().tool.Size ? Pattern(x, y) : 0;
    }
    // Black over 0xFF00 at coverage a.
    static std::uint16_t BlackOverWhite(std::uint32_t a) {
        return static_cast<std::uint16_t>(
            dab::Composite(MixResult{0, 0, 0, 0xFFFF}, MixPixel{0xFF00, 0xFF00, 0xFF00, 0xFFFF}, a).R);
    }
};

TEST(DabPixel, CompositeAddsOneOnlyBelowFullCoverage) {
    const MixPixel white{0xFF00, 0xFF00, 0xFF00, 0xFFFF};
    const MixPixel o = dab::Composite(MixResult{0, 0, 0, 0xFFFF}, white, 0x8000);
    EXPECT_EQ(o.R, 0x7F81u);  // (0 + 0x7F8000) >> 8 + 1
    EXPECT_EQ(o.A, 0xFFFFu);
    EXPECT_EQ(dab::Composite(MixResult{0, 0, 0, 0xFFFF}, white, 0xFFFF).R, 0u);
    EXPECT_EQ(dab::Composite(MixResult{0xFFFF, 0, 0, 0xFFFF}, white, 0xFFFE).R, 0xFFFFu);  // limited
    // Erasing (As = 0) at half coverage halves alpha.
    EXPECT_EQ(dab::Composite(MixResult{0, 0, 0, 0}, white, 0x8000).A, 0x7FFFu);
}

TEST(DabPixel, DestinationTintFollowsTransparency) {
    const MixPixel S{0x1000, 0x2000, 0x3000, 0xFFFF};
    const MixPixel clear = dab::TintDestination(MixPixel{9, 9, 9, 0}, S, 5);
    EXPECT_EQ((std::array{clear.R, clear.G, clear.B, clear.A}),
              (std::array<std::uint32_t, 4>{0x1000, 0x2000, 0x3000, 0}));
    const MixPixel opaque = dab::TintDestination(MixPixel{9, 9, 9, 0xFFFF}, S, 0xFFFF);
    EXPECT_EQ(opaque.R, 9u);
    // Half transparent at full coverage: w = min(0xFFFF, 3 * 0x7FFF) = 0xFFFF, all source.
    const MixPixel half = dab::TintDestination(MixPixel{0, 0, 0, 0x8000}, S, 0xFFFF);
    EXPECT_EQ(half.R, ((0xFFFFu * 0x1000) >> 8) >> 8);
    EXPECT_EQ(half.A, 0x8000u);
    // w = 3 * ((0x0FFF * 0x4000) >> 16) = 3 * 0x3FF = 0xBFD.
    const MixPixel light = dab::TintDestination(MixPixel{0x8000, 0, 0, 0xF000}, S, 0x4000);
    EXPECT_EQ(light.R, ((((0xFFFFu - 0xBFD) * 0x8000) >> 8) + ((0xBFDu * 0x1000) >> 8)) >> 8);
}

TEST(DabPixel, RemixAndLuminance) {
    const MixPixel r = dab::Remix(MixPixel{0xFF00, 0, 0x8000, 0xFFFF}, MixPixel{0, 0xFF00, 0x8000, 0}, 64, 192);
    EXPECT_EQ(r.R, 1 + ((192u * 0xFF00) >> 8));
    EXPECT_EQ(r.G, 1 + ((64u * 0xFF00) >> 8));
    EXPECT_EQ(r.A, (192u * 0xFFFF) >> 8);
    EXPECT_EQ(dab::Remix(MixPixel{0xFFFF, 0, 0, 0}, MixPixel{0xFFFF, 0, 0, 0}, 128, 128).R, 0xFFFFu);
    // f = (128 - 5 + b mod 10) / 256: b = 5 gives exactly 0.5 (towards black by 0); b = 9
    // gives 132 / 256 (towards white by 1/32); b = 0 gives 123 / 256 (towards black by 5/128).
    EXPECT_EQ(dab::LumVary(0x8000, 10, 5), 0x8000u);
    EXPECT_EQ(dab::LumVary(0x8000, 10, 9), static_cast<std::uint32_t>((0xFFFF - 0x8000) * 0.03125 + 0x8000));
    EXPECT_EQ(dab::LumVary(0x8000, 10, 0), static_cast<std::uint32_t>(0x8000 - 0x8000 * 0.0390625));
    EXPECT_EQ(dab::LumVary(0x8000, 2000, 0), 0u);  // an out-of-range vary stays defined
}

TEST_F(DabTest, DabCoversItsSquareAndWidensDirtyRect) {
    SetUpCanvas(100, 100, 10);
    ORV_DrawDabGrit(50, 50);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool inside = x >= 45 && x <= 54 && y >= 45 && y <= 54;
            const std::uint16_t expected = inside && Tip(x - 45, y - 45) != 0 ? 0 : 0xFF00;
            ASSERT_EQ(Pixel(1, x, y)[0], expected) << x << "," << y;
        }
    const Rect r = state().undo.DirtyRect;
    EXPECT_EQ((std::array{r.X0, r.Y0, r.X1, r.Y1}), (std::array{45, 45, 55, 55}));
}

// Each dab pixel samples the tip pixel at the same offset from the dab's corner, at every
// image edge, and the dirty rectangle is the clipped square plus one, clamped.
TEST_F(DabTest, ClippingAtEveryEdgeKeepsTheTipAligned) {
    struct Case {
        int x, y;
        Rect dirty;
    };
    const Case cases[] = {{0, 0, {0, 0, 5, 5}},      {19, 0, {14, 0, 19, 5}}, {0, 13, {0, 8, 5, 13}},
                          {19, 13, {14, 8, 19, 13}}, {10, 6, {5, 1, 15, 11}}, {-3, 6, {0, 1, 2, 11}},
                          {22, 6, {17, 1, 19, 11}},  {10, -4, {5, 0, 15, 1}}, {10, 17, {5, 12, 15, 13}}};
    for (const Case& c : cases) {
        SetUpCanvas(20, 14, 10);
        PatternTip();
        ORV_DrawDabGrit(c.x, c.y);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 20; ++x) {
                const int tx = x - (c.x - 5), ty = y - (c.y - 5);
                const bool inside = tx >= 0 && tx < 10 && ty >= 0 && ty < 10;
                ASSERT_EQ(Pixel(1, x, y)[0], inside ? BlackOverWhite(Pattern(tx, ty)) : 0xFF00)
                    << "dab " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
        const Rect r = state().undo.DirtyRect;
        EXPECT_EQ((std::array{r.X0, r.Y0, r.X1, r.Y1}), (std::array{c.dirty.X0, c.dirty.Y0, c.dirty.X1, c.dirty.Y1}))
            << c.x << "," << c.y;
    }
}

TEST_F(DabTest, ScaledDabClippedOnTheLeftAddsTheFirstColumnsTip) {
    SetUpCanvas(20, 20, 10);
    PatternTip();
    ORV_SetScaleSize(4);  // ScaleTable 1, 3, 6, 8
    ORV_DrawDabGrit(1, 10);
    // left = -1: c0 = ScaleTable[1] = 3; columns 0..2 sample tip columns 3 + 1, 3 + 3, 3 + 6.
    const int rows[4] = {1, 3, 6, 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Pixel(1, 0, 8 + i)[0], BlackOverWhite(Pattern(4, rows[i])));
        EXPECT_EQ(Pixel(1, 1, 8 + i)[0], BlackOverWhite(Pattern(6, rows[i])));
        EXPECT_EQ(Pixel(1, 2, 8 + i)[0], BlackOverWhite(Pattern(9, rows[i])));
        EXPECT_EQ(Pixel(1, 3, 8 + i)[0], 0xFF00);
    }
}

TEST_F(DabTest, DabOutsideTheImageOnlyWidensTheRectangle) {
    SetUpCanvas(20, 20, 10);
    const auto before = Pixels64(1);
    ORV_DrawDabGrit(-100, 5);
    ORV_DrawDabGrit(5, 1000000);
    ORV_DrawDabGrit(INT32_MAX, INT32_MIN);
    EXPECT_EQ(Pixels64(1), before);
    const Rect r = state().undo.DirtyRect;
    EXPECT_EQ(r.X0, 0);
    EXPECT_EQ(r.Y1, 19);
}

TEST_F(DabTest, CoverageRules) {
    struct Case {
        const char* what;
        void (*setup)(DabTest&);
        std::uint16_t red;  // of the dab's centre pixel
    };
    const Case cases[] = {
        {"alpha 50", [](DabTest&) { ORV_SetAlpha(50); }, BlackOverWhite(32767)},
        {"texture 128",
         [](DabTest& t) {
             t.state().tip.Texture = kit::Buffer<std::uint8_t>::Allocate(400);
             std::memset(t.state().tip.Texture.data(), 128, 400);
         },
         BlackOverWhite(0x7FFF)},
        {"texture 250",
         [](DabTest& t) {
             t.state().tip.Texture = kit::Buffer<std::uint8_t>::Allocate(400);
             std::memset(t.state().tip.Texture.data(), 250, 400);
         },
         BlackOverWhite((250 * 0xFFFF) >> 8)},
        {"mask 0",
         [](DabTest& t) { std::fill(t.state().mask.MaskPlane.data(), t.state().mask.MaskPlane.data() + 400, 0); },
         0xFF00},
        {"mask 0x8000",
         [](DabTest& t) { std::fill(t.state().mask.MaskPlane.data(), t.state().mask.MaskPlane.data() + 400, 0x8000); },
         BlackOverWhite(0x7FFF)},
        {"mask off",
         [](DabTest& t) {
             std::fill(t.state().mask.MaskPlane.data(), t.state().mask.MaskPlane.data() + 400, 0);
             ORV_EnableMask(0);
         },
         0},
        {"density 0 with grit",
         [](DabTest& t) {
             t.SetTool(1.0f, 2, 255, 255, 0);
             ORV_SetDensity(0);
         },
         0xFF00},
        {"density 0 without grit", [](DabTest&) { ORV_SetDensity(0); }, 0},
        {"solid soft tip",
         [](DabTest& t) {
             t.FlatTip(3);
             ORV_SetSolidBrushMode(1);
         },
         0},
        {"soft tip", [](DabTest& t) { t.FlatTip(3); }, BlackOverWhite(3)},
        {"alpha lock keeps colour rules", [](DabTest& t) { t.state().layers.Layers[1].AlphaLock = 1; }, 0},
    };
    for (const Case& c : cases) {
        SetUpCanvas(20, 20, 10);
        c.setup(*this);
        ORV_DrawDabGrit(10, 10);
        EXPECT_EQ(Pixel(1, 10, 10)[0], c.red) << c.what;
    }
}

TEST_F(DabTest, TransparentPixelTakesTheSourceColour) {
    SetUpCanvas(20, 20, 10);
    Fill(1, 0, 0, 0, 0);
    ORV_SetColor(200, 100, 50);
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ((std::array{Pixel(1, 10, 10)[0], Pixel(1, 10, 10)[1], Pixel(1, 10, 10)[2], Pixel(1, 10, 10)[3]}),
              (std::array<std::uint16_t, 4>{0xC800, 0x6400, 0x3200, 0xFFFF}));
    FlatTip(0x4000);
    Fill(1, 0, 0, 0, 0);
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Pixel(1, 10, 10)[3], ((0xFFFFu * 0x4000) >> 8) >> 8);
    // The colour is the source's up to the + 1: D was tinted to S before the composite.
    EXPECT_EQ(Pixel(1, 10, 10)[0], 0xC801);
}

TEST_F(DabTest, EraseAndAlphaLock) {
    SetUpCanvas(20, 20, 10);
    Fill(1, 0x1234, 0x5678, 0x9ABC, 0xFFFF);
    ORV_SetEraseModeOn();
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Pixel(1, 10, 10)[3], 0);
    EXPECT_EQ(Pixel(1, 10, 10)[0], 0x1234);
    EXPECT_EQ(Pixel(1, 10, 10)[2], 0x9ABC);
    EXPECT_EQ(state().tool.EraseModeOn, 0);  // one-shot

    FlatTip(0x8000);
    Fill(1, 0x1234, 0x5678, 0x9ABC, 0xFFFF);
    ORV_SetEraseModeOn();
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Pixel(1, 10, 10)[3], 0x7FFF);

    // Alpha lock: painting keeps alpha, erasing still changes it.
    Fill(1, 0xFF00, 0xFF00, 0xFF00, 0x8000);
    state().layers.Layers[1].AlphaLock = 1;
    FlatTip(0xFFFF);
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Pixel(1, 10, 10)[3], 0x8000);
    EXPECT_EQ(Pixel(1, 10, 10)[0], 0);
    ORV_SetEraseModeOn();
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Pixel(1, 10, 10)[3], 0);
}

TEST_F(DabTest, RotationSamplesTheTurnedTip) {
    SetUpCanvas(20, 20, 9, 9);
    PatternTip();
    ORV_SetRotateBrushMode(1, 90);
    ORV_DrawDabGrit(10, 10);
    // At 90 degrees sin is 1 and cos 1.27e-6, whose sign decides the truncation: dab pixel
    // (dx, dy) from the centre samples tip column trunc(dx cos - dy) + 4 and row
    // trunc(dx + dy cos) + 4.
    struct Case {
        int dx, dy, column, row;
    };
    for (const Case c : {Case{0, -3, 7, 4}, {3, 0, 4, 7}, {-4, -4, 7, 0}, {2, 3, 2, 6}, {0, 0, 4, 4}})
        EXPECT_EQ(Pixel(1, 10 + c.dx, 10 + c.dy)[0], BlackOverWhite(Pattern(c.column, c.row))) << c.dx << "," << c.dy;
    // Mode other than 1: unrotated.
    SetUpCanvas(20, 20, 9, 9);
    PatternTip();
    ORV_SetRotateBrushMode(2, 90);
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Pixel(1, 6, 6)[0], BlackOverWhite(Pattern(0, 0)));
}

TEST_F(DabTest, RotationFallsBackToTheUnrotatedTipOutsideIt) {
    SetUpCanvas(20, 20, 9, 9);
    PatternTip();
    ORV_SetRotateBrushMode(1, 45);
    ORV_DrawDabGrit(10, 10);
    // The corner (dx, dy) = (-4, -4) turns to u = trunc(-4 cos + 4 sin) + 4 = 4 and
    // v = trunc(-4 sin - 4 cos) + 4 = -1: outside, so the unrotated tip pixel (0, 0).
    EXPECT_EQ(Pixel(1, 6, 6)[0], BlackOverWhite(Pattern(0, 0)));
}

TEST_F(DabTest, ImageBrushModeShapesTheDabByTheCarriedAlpha) {
    SetUpCanvas(20, 20, 10);
    ORV_SetBlendStrength(128);
    ORV_SetImageBrushMode(1);
    std::uint16_t* bb = state().BlendBuffer.Pixels.data();
    for (std::size_t i = 0; i < 256; ++i) {
        bb[i * 4] = 0x1000, bb[i * 4 + 1] = 0x2000, bb[i * 4 + 2] = 0x3000, bb[i * 4 + 3] = 0;
    }
    bb[(5 * 16 + 5) * 4 + 3] = 0x8000;  // tip pixel (5, 5) is the dab centre
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Pixel(1, 10, 10)[0],
              dab::Composite(MixResult{0x1000, 0, 0, 0xFFFF}, MixPixel{0xFF00, 0, 0, 0xFFFF}, 0x7FFF).R);
    EXPECT_EQ(Pixel(1, 9, 10)[0], dab::Composite(MixResult{0x1000, 0, 0, 0xFFFF}, MixPixel{0xFF00, 0, 0, 0xFFFF}, 1).R);
}

TEST_F(DabTest, BlendPathPaintsTheCarriedColourAndRemixesIt) {
    SetUpCanvas(20, 20, 10);
    SetTool(1.0f, 0, 0, 0, 0, 0, 0, 64, 0, 1);
    std::uint16_t* bb = state().BlendBuffer.Pixels.data();
    for (std::size_t i = 0; i < 256; ++i)
        bb[i * 4] = 0x1000, bb[i * 4 + 1] = 0x2000, bb[i * 4 + 2] = 0x3000, bb[i * 4 + 3] = 0xFFFF;
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Pixel(1, 10, 10)[0], 0x1000);
    const std::uint16_t* carried = bb + (5 * 16 + 5) * 4;
    EXPECT_EQ(carried[0], 1 + ((192 * 0xFF00 + 64 * 0x1000) >> 8));
    EXPECT_EQ(carried[3], (192 * 0xFFFF + 64 * 0xFFFF) >> 8);

    // Primary colour strength pulls the carried colour towards the tool colour.
    SetUpCanvas(20, 20, 10);
    SetTool(1.0f, 0, 0, 0, 0, 0, 0, 64, 128, 0);
    ORV_SetColor(255, 0, 0);
    bb = state().BlendBuffer.Pixels.data();
    for (std::size_t i = 0; i < 256; ++i)
        bb[i * 4] = 0, bb[i * 4 + 1] = 0x2000, bb[i * 4 + 2] = 0x3000, bb[i * 4 + 3] = 0xFFFF;
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Pixel(1, 10, 10)[0], (128 * 0xFF00) >> 8);
    EXPECT_EQ(Pixel(1, 10, 10)[1], (128 * 0x2000) >> 8);

    // TempDisableBlend: this one dab paints the tool colour.
    ORV_TempDisableBlend();
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Pixel(1, 10, 10)[0], 0xFF00);
    EXPECT_EQ(state().tool.TempDisableBlend, 0);
}

TEST_F(DabTest, MaskDabPaintsTheMaskOnly) {
    SetUpCanvas(20, 20, 10);
    std::fill(state().mask.MaskPlane.data(), state().mask.MaskPlane.data() + 400, 0x1234);
    ORV_EnableMask(0);
    const auto layer = Pixels64(1);
    ORV_SetMaskMakerOn();
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Mask()[10 * 20 + 10], 0xFFFF);  // black selects
    EXPECT_EQ(Mask()[0], 0x1234);
    EXPECT_EQ(Pixels64(1), layer);
    EXPECT_EQ(state().tool.MaskMakerOn, 0);
    ORV_SetColor(255, 255, 255);
    FlatTip(0x8000);
    ORV_SetMaskMakerOn();
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Mask()[10 * 20 + 10], dab::MaskBlend(0xFFFF, 0x8000, 0));
    ORV_SetMaskMakerOn();
    FlatTip(0xFFFF);
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(Mask()[10 * 20 + 10], 0);  // white protects
}

TEST_F(DabTest, GritMapIsRepickedWhenTheCounterRunsOut) {
    SetUpCanvas(40, 40, 10);
    SetTool(1.0f, 2, 200, 200, 0, 0, 3);
    std::set<int> seen;
    GritCursor previous = state().tip.GritInUse;
    // The counter starts at 3 after the build: dabs 3, 6, 9 ... re-pick, never the same map.
    for (int dab = 0; dab < 30; ++dab) {
        ORV_DrawDabGrit(20, 20);
        ORV_DecDrawingLength();
        const GritCursor g = state().tip.GritInUse;
        const bool picked = dab > 0 && dab % 3 == 0;
        EXPECT_EQ(g.map != previous.map, picked) << dab;
        if (picked) {
            EXPECT_EQ(state().tool.DrawingLengthLeft, 2);  // 3, less this dab's step
            EXPECT_LT(g.offset / 16, 25u);
            EXPECT_LT(g.offset % 16, 25u);
        } else {
            EXPECT_EQ(g.offset, previous.offset);
        }
        previous = g;
        seen.insert(g.map);
    }
    EXPECT_GE(seen.size(), 3u);
}

// The generator's draws: one per dab for ColorVary, per row one for each variation table,
// and on the plain path one per painted pixel for PixColorVary.
TEST_F(DabTest, DrawsHappenPerDabPerRowAndPerPaintedPixel) {
    SetUpCanvas(20, 20, 6, 16);
    ORV_SetPixColorVary(9);
    ORV_SetPixLumVary(9);
    ORV_SetColorVary(5);
    state().tool.DrawingLengthLeft = 1;  // no re-pick
    const std::uint32_t before = state().random.GeneratorState;
    ORV_DrawDabGrit(10, 1);  // rows 0..3 inside the image (4 rows)
    int painted = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 7; x < 13; ++x) painted += Tip(x - 7, y + 2) != 0 ? 1 : 0;
    RandomState r;
    r.GeneratorState = before;
    for (int i = 0; i < 1 + 4 * 2 + painted; ++i) Draw(r);
    EXPECT_EQ(state().random.GeneratorState, r.GeneratorState);
}

TEST_F(DabTest, StrokeIsRepeatableAndPinned) {
    auto stroke = [&] {
        ORV_SetRandomSeed(77);
        SetUpCanvas(48, 32, 12, 16);
        SetTool(0.9f, 2, 180, 160, 100, 20, 4, 0, 0, 0);
        ORV_SetAlpha(80);
        ORV_SetDensity(200);
        ORV_SetPixColorVary(30);
        ORV_SetPixLumVary(40);
        ORV_SetColor(30, 90, 200);
        ORV_SetMixMode(40, 180);
        // A variation table build reseeds the generator, and only the first call builds:
        // seed again so that both strokes start from the same generator state.
        ORV_SetRandomSeed(77);
        for (int i = 0; i < 12; ++i) {
            ORV_SetScaleSize(6 + i % 7);
            ORV_DrawDabGrit(4 + i * 4, 8 + (i * 5) % 17);
            ORV_DecDrawingLength();
        }
        return Checksum(1);
    };
    const std::uint64_t first = stroke();
    EXPECT_EQ(stroke(), first);
    // Pinned once the pieces above were checked by hand: any change to the look shows here.
    EXPECT_EQ(first, 0x31eb1dbec73516b3ull) << std::hex << first;
}

TEST_F(DabTest, DabAllocatesNothing) {
    SetUpCanvas(20, 20, 10);
    kit::FailAllocationAfter(1);
    ORV_DrawDabGrit(10, 10);
    kit::FailAllocationAfter(0);
    EXPECT_STREQ(ORV_GetLastError(), "");
    EXPECT_EQ(Pixel(1, 10, 10)[0], 0);
}

TEST_F(DabTest, NothingToPaintIntoChangesNothing) {
    ORV_SetSize(4);
    ORV_SetEraseModeOn();
    ORV_DrawDabGrit(1, 1);  // no image
    EXPECT_EQ(state().tool.EraseModeOn, 0);
    ORV_CreateImage(nullptr, 8, 8, 8, 0);
    MakeTool(4);
    ORV_DrawDabGrit(1, 1);  // no current layer
    ORV_SetLayer(1);        // an empty slot
    ORV_DrawDabGrit(1, 1);
    ORV_CreateLayer(1, 4, 4);  // smaller than the image
    ORV_SetLayer(1);
    ORV_DrawDabGrit(1, 1);
    SUCCEED();
    SetUpCanvas(8, 8, 4, 8);
    ORV_SetSize(9);  // larger than the tool buffer
    const auto before = Pixels64(1);
    ORV_DrawDabGrit(4, 4);
    EXPECT_EQ(Pixels64(1), before);
}

}  // namespace
}  // namespace orv::test

namespace orv::test {
namespace {

// One-pixel dabs over a transparent pixel at full coverage write the source S exactly, so the
// variations can be read off against the generator's draws replayed here.
class VariationTest : public PaintTest {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        MakeImage(8, 8, 1, 8);
        MakeTool(1);
        ORV_SetColor(100, 150, 200);
        state().tool.DrawingLengthLeft = 1000;  // no re-pick draws
    }
    // A generator in the engine's present state, to replay its next draws.
    RandomState Replay() {
        RandomState r;
        r.GeneratorState = state().random.GeneratorState;
        return r;
    }
    std::array<std::uint16_t, 4> At(int x, int y) {
        const std::uint16_t* p = Pixel(1, x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    static std::uint16_t Limit(std::int64_t v) {
        return static_cast<std::uint16_t>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
    }
};

TEST_F(VariationTest, PerDabColourOffsetMovesAllFourChannels) {
    ORV_SetColorVary(7);
    for (int dab = 0; dab < 6; ++dab) {
        RandomState r = Replay();
        const std::int64_t d = (7 / 2 - Draw(r) % 7) * 256;
        ORV_DrawDabGrit(dab, 0);
        EXPECT_EQ(
            At(dab, 0),
            (std::array<std::uint16_t, 4>{Limit(0x6400 + d), Limit(0x9600 + d), Limit(0xC800 + d), Limit(0xFFFF + d)}))
            << dab;
        EXPECT_EQ(state().random.GeneratorState, r.GeneratorState);
    }
}

TEST_F(VariationTest, PlainPathDrawsAPixelOffsetAndReadsTheLuminanceTable) {
    ORV_SetPixColorVary(9);
    ORV_SetPixLumVary(20);
    const std::uint8_t* lum = state().tool.LumVaryTable.data.data();
    for (int dab = 0; dab < 6; ++dab) {
        RandomState r = Replay();
        Draw(r);                                             // the row's colour-table position (unread here)
        const int lumPosition = Draw(r) % 8;                 // the row's luminance-table position
        const std::int64_t d = (9 / 2 - Draw(r) % 9) * 256;  // the pixel's own draw
        const int b = lum[lumPosition];
        auto vary = [&](std::int64_t ch) { return static_cast<std::uint16_t>(dab::LumVary(Limit(ch + d), 20, b)); };
        ORV_DrawDabGrit(dab, 1);
        EXPECT_EQ(At(dab, 1),
                  (std::array<std::uint16_t, 4>{vary(0x6400), vary(0x9600), vary(0xC800), Limit(0xFFFF + d)}))
            << dab;
    }
}

TEST_F(VariationTest, BlendPathReadsTheColourTable) {
    ORV_SetPixColorVary(9);
    ORV_SetBlendStrength(100);
    std::uint16_t* carried = state().BlendBuffer.Pixels.data();
    carried[0] = 0x4000, carried[1] = 0x5000, carried[2] = 0x6000, carried[3] = 0xFFFF;
    const std::uint8_t* table = state().tool.ColorVaryTable.data.data();
    RandomState r = Replay();
    const std::int64_t d = (9 / 2 - table[Draw(r) % 8] % 9) * 256;
    ORV_DrawDabGrit(2, 2);
    EXPECT_EQ(At(2, 2),
              (std::array<std::uint16_t, 4>{Limit(0x4000 + d), Limit(0x5000 + d), Limit(0x6000 + d), 0xFFFF}));
    EXPECT_EQ(state().random.GeneratorState, r.GeneratorState);  // no per-pixel draw on this path
}

}  // namespace
}  // namespace orv::test
