// The view render: checker, layers and their kinds, zoom, clamping, tracing, mask display,
// grid and the paint layer.
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "layers/blend_arith.h"
#include "layers/blend_kinds.h"
#include "layers/render.h"
#include "support/engine_fixture.h"
#include "support/simd_levels.h"

namespace orv::test {
namespace {

using Bytes = std::array<int, 3>;  // B, G, R as in the buffer
// Bytes that still hold this value after a render were not written, which is how the tests check
// where drawing stops.
constexpr std::uint8_t kUntouched = 0xAB;

// Renders into a packed 24-bit buffer and reads pixels back from it. A test builds its layers with
// AddLayer, Fill and Plane, calls Draw, then compares At with the expected colour. Both the buffer
// and the width At uses belong to the latest Draw, so a test that draws twice must check the first
// picture before the second call.
class Render : public EngineTest {
  protected:
    int viewWidth = 0, viewHeight = 0;
    std::vector<std::uint8_t> view;

    // The first four arguments pick an area of the image in image pixels, and the last two give
    // the size of the view. The buffer is refilled every time so that nothing from an earlier draw
    // can satisfy a check.
    void Draw(int x, int y, int width, int height, int vw, int vh) {
        viewWidth = vw;
        viewHeight = vh;
        ORV_SetViewSize(vw, vh);
        // Three bytes more than the view needs, so that view[vw * vh * 3] is the first byte past
        // the end and can be tested for an overrun.
        view.assign(static_cast<std::size_t>(vw) * vh * 3 + 3, kUntouched);
        ORV_Render(view.data(), vw * 3, x, y, width, height);
    }
    // Takes the view column, then the view row. The colour is returned as ints so that expected
    // values can be written in braces from shifted 16-bit channels without a narrowing error.
    Bytes At(int k, int r) const {
        const std::size_t i = (static_cast<std::size_t>(r) * viewWidth + k) * 3;
        return {view[i], view[i + 1], view[i + 2]};
    }
    std::uint16_t* Plane(int layer) { return state().layers.Layers[static_cast<std::size_t>(layer)].Pixels.data(); }
    // Writes as many pixels as the image has, so the layer's plane must be at least that large.
    // AddLayer creates layers at exactly the image size.
    void Fill(int layer, std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t a) {
        std::uint16_t* p = Plane(layer);
        for (std::size_t i = 0; i < state().ImagePixels(); ++i, p += 4) {
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = a;
        }
    }
    void AddLayer(int layer, const char* kind, int percent = 100, int visible = 1) {
        // An ASSERT in a helper returns from the helper only. If creation fails, the options are
        // not set but the calling test carries on, already marked as failed.
        ASSERT_EQ(ORV_CreateLayer(layer, state().ImageWidth, state().ImageHeight), 1);
        ORV_SetLayerOptions(layer, visible, 0, percent, kind);
    }
};

constexpr Bytes kWhite{255, 255, 255};
constexpr Bytes kDark{159, 159, 159};
constexpr Bytes kGrid{20, 20, 20};

TEST_F(Render, HiddenBackgroundShowsTheCheckerAnchoredToTheImage) {
    MakeImage(24, 16);
    ORV_SetLayerOptions(1, 0, 0, 100, "Normal");
    Draw(0, 0, 24, 16, 24, 16);
    EXPECT_EQ(At(0, 0), kWhite);
    // Squares are 8 pixels wide and white where x / 8 + y / 8 is even: (8, 0) gives 1 and is dark,
    // (8, 8) gives 2 and is white again.
    EXPECT_EQ(At(8, 0), kDark);
    EXPECT_EQ(At(7, 7), kWhite);
    EXPECT_EQ(At(8, 8), kWhite);
    EXPECT_EQ(At(0, 8), kDark);
    // Scrolled by 8, the square under view pixel 0 is the dark one.
    Draw(8, 0, 16, 16, 16, 16);
    EXPECT_EQ(At(0, 0), kDark);
}

TEST_F(Render, LayersOverAWhiteBackground) {
    MakeImage(4, 2);
    Fill(1, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    Draw(0, 0, 4, 2, 4, 2);
    EXPECT_EQ(At(3, 1), kWhite);
    AddLayer(2, "Normal");
    std::uint16_t* p = Plane(2);
    // Only the four pixels of row 0 are set. The half-bright green ends up slightly below 0x8000
    // after blending, and the view keeps just the high byte, hence 127 and not 128.
    const std::uint16_t px[4][4] = {
        {0xFFFF, 0, 0, 0xFFFF}, {0xFF00, 0xFF00, 0xFF00, 0xFFFF}, {0, 0, 0, 0}, {0, 0x8000, 0, 0xFFFF}};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c) p[i * 4 + c] = px[i][c];
    Draw(0, 0, 4, 2, 4, 2);
    EXPECT_EQ(At(0, 0), (Bytes{0, 0, 255})) << "byte order B, G, R";
    EXPECT_EQ(At(1, 0), (Bytes{254, 254, 254})) << "0xFF00 covers as 254";
    EXPECT_EQ(At(2, 0), (Bytes{255, 255, 255})) << "0xFFFF under a = 0 drops to 0xFFFE, still 255";
    EXPECT_EQ(At(3, 0), (Bytes{0, 127, 0}));
    ORV_SetLayerOptions(2, 1, 0, 50, "Normal");
    Fill(2, 0, 0, 0, 0xFFFF);
    Draw(0, 0, 4, 2, 4, 2);
    EXPECT_EQ(At(0, 0), (Bytes{127, 127, 127})) << "black at opacity 128 over white";
    ORV_SetLayerOptions(2, 0, 0, 100, "Normal");
    Draw(0, 0, 4, 2, 4, 2);
    EXPECT_EQ(At(0, 0), kWhite) << "hidden layers are skipped";
}

// Compares the renderer with the merge call, so the two paths must stay in step for each kind
// tested. An expected byte is simply the high byte of the merged 16-bit channel.
TEST_F(Render, EveryKindIsTheMergeOntoAnOpaqueBackground) {
    MakeImage(37, 2);
    std::mt19937 rng(5);
    const auto fillRandom = [&](int layer) {
        std::uint16_t* p = Plane(layer);
        for (std::size_t i = 0; i < state().ImagePixels() * 4; ++i) p[i] = static_cast<std::uint16_t>(rng());
    };
    fillRandom(1);
    // The background is made opaque because the comparison looks at colour alone, and with random
    // alpha the checker would show through in the view but not in the merge.
    for (std::size_t i = 0; i < state().ImagePixels(); ++i) Plane(1)[i * 4 + 3] = 0xFFFF;
    AddLayer(2, "Normal");
    fillRandom(2);
    ForEachSimdLevel([&](simd::Level) {
        for (int kind = 0; kind < kBlendKindCount; ++kind) {
            // This kind is drawn only while its layer is the current one, so the view would not
            // match the merge here.
            if (IsKind(kind, BlendKind::Texturize3)) continue;
            // 80 percent is stored as 204 of 256, so opacity scaling takes part in the comparison.
            // The name is passed as a bare pointer, so the table's entries must be
            // zero-terminated.
            ORV_SetLayerOptions(2, 1, 0, 80, kBlendNames[static_cast<std::size_t>(kind)].data());
            Draw(0, 0, 37, 2, 37, 2);
            // The merge writes into this copy, so layer 1 stays as it was and every kind starts
            // from the same background.
            std::vector<std::uint16_t> merged(Pixels64(1));
            ORV_MergeLayerInto(2, merged.data());
            for (int i = 0; i < 37 * 2; ++i) {
                const Bytes want{merged[i * 4 + 2] >> 8, merged[i * 4 + 1] >> 8, merged[i * 4] >> 8};
                ASSERT_EQ(At(i % 37, i / 37), want) << kBlendNames[static_cast<std::size_t>(kind)] << " pixel " << i;
            }
        }
    });
}

TEST_F(Render, TexturizeThreeShowsOnlyAsTheCurrentLayer) {
    MakeImage(2, 1);
    Fill(1, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    AddLayer(2, "Texturize3");
    // An alpha of 0x10 is close to transparent. If it were honoured, the background would hardly
    // darken, so pure black below shows that it is ignored.
    Fill(2, 0, 0, 0, 0x10);
    Draw(0, 0, 2, 1, 2, 1);
    EXPECT_EQ(At(0, 0), kWhite);
    ORV_SetLayer(2);
    Draw(0, 0, 2, 1, 2, 1);
    EXPECT_EQ(At(0, 0), (Bytes{0, 0, 0})) << "current: opaque, whatever its alpha";
}

TEST_F(Render, LayerMaskHidesTheLayerBelowWhereBlack) {
    MakeImage(2, 1);
    Fill(1, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    AddLayer(2, "Normal");
    Fill(2, 0, 0, 0, 0xFFFF);
    AddLayer(3, "Layer Mask");
    Fill(3, 0, 0, 0, 0xFFFF);
    // Makes pixel 0 of the mask white, which lets the black layer 2 through. Pixel 1 stays black
    // in the mask, hides layer 2, and leaves the white background visible.
    Plane(3)[0] = Plane(3)[1] = Plane(3)[2] = 0xFFFF;
    Draw(0, 0, 2, 1, 2, 1);
    EXPECT_EQ(At(0, 0), (Bytes{0, 0, 0}));
    EXPECT_EQ(At(1, 0), kWhite);
}

TEST_F(Render, MagnificationRepeatsPixelsAndWidensGridLines) {
    MakeImage(8, 8);
    Fill(1, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    Plane(1)[(1 * 8 + 1) * 4] = 0;  // pixel (1, 1) cyan
    ORV_SetScale(4, 1);
    ORV_SetGrid(1);
    ORV_SetGridSpacing(4);
    Draw(0, 0, 8, 8, 30, 30);  // 32 x 32 limited to 30 x 30
    for (int k = 0; k < 30; ++k) {
        for (int r = 0; r < 30; ++r) {
            // Grid spacing counts image pixels, so at scale 4 a line is 4 view pixels wide. Column
            // 17 belongs to image pixel 4 and is grid, while column 5 with row 6 belongs to pixel
            // (1, 1) and is cyan. Grid is tested first because it covers the picture.
            const int px = k / 4, py = r / 4;
            const Bytes want = (px % 4 == 0 || py % 4 == 0) ? kGrid
                : (px == 1 && py == 1)                      ? Bytes{255, 255, 0}
                                                            : kWhite;
            ASSERT_EQ(At(k, r), want) << k << "," << r;
        }
    }
    EXPECT_EQ(view[30 * 30 * 3], kUntouched) << "nothing past ViewSize";
}

TEST_F(Render, MagnificationWiderThanOneChunk) {
    MakeImage(300, 1);
    for (int x = 0; x < 300; ++x) {
        // The shift leaves the low byte of x in the high byte of red, so levels repeat after 256
        // pixels. View column 899 shows image pixel 299, whose level is 299 & 0xFF = 43.
        Plane(1)[x * 4] = static_cast<std::uint16_t>(x << 8);
        Plane(1)[x * 4 + 3] = 0xFFFF;
    }
    ORV_SetScale(3, 1);
    Draw(0, 0, 300, 1, 900, 3);
    for (int k = 0; k < 900; ++k) ASSERT_EQ(At(k, 2)[2], (k / 3) & 0xFF) << k;
}

TEST_F(Render, EveryMagnificationShowsEachImagePixelUpTimes) {
    // Widths that are and are not multiples of the factor, and a factor wider than one
    // expanded block, whose pixels start part-way into a block.
    struct Case {
        int up, viewWidth;
    };
    ForEachSimdLevel([&](simd::Level) {
        // Each view is narrower than the enlarged image, so its last pixel is cut short: 5 columns
        // at factor 2 show pixels 0, 0, 1, 1, 2. At factor 2500, pixel 0 fills 2500 columns and
        // pixel 1 the remaining 1600.
        for (const Case c : {Case{2, 5}, Case{5, 13}, Case{7, 20}, Case{2500, 4100}}) {
            MakeImage(3, 2);
            for (int i = 0; i < 6; ++i) {
                std::uint16_t* p = Plane(1) + i * 4;
                // Each image pixel and each channel gets a level of its own, at most 40 * 5 + 3 =
                // 203, so a wrong pixel or swapped channels cannot go unnoticed.
                p[0] = static_cast<std::uint16_t>((40 * i + 1) << 8);
                p[1] = static_cast<std::uint16_t>((40 * i + 2) << 8);
                p[2] = static_cast<std::uint16_t>((40 * i + 3) << 8);
                p[3] = 0xFFFF;
            }
            // The scale has to be set after MakeImage, since creating an image puts it back to 1.
            ORV_SetScale(c.up, 1);
            Draw(0, 0, 3, 2, c.viewWidth, 3);
            for (int r = 0; r < 3; ++r) {
                for (int k = 0; k < c.viewWidth; ++k) {
                    const int i = (r / c.up) * 3 + k / c.up;
                    ASSERT_EQ(At(k, r), (Bytes{40 * i + 3, 40 * i + 2, 40 * i + 1})) << c.up << ": " << k << "," << r;
                }
            }
            ASSERT_EQ(view[static_cast<std::size_t>(c.viewWidth) * 3 * 3], kUntouched) << c.up;
        }
    });
}

TEST_F(Render, ReductionSamplesEveryDownthPixel) {
    MakeImage(100, 4);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 4; ++y) {
            std::uint16_t* p = Plane(1) + (y * 100 + x) * 4;
            p[0] = static_cast<std::uint16_t>(x << 8);
            p[1] = static_cast<std::uint16_t>(y << 8);
            p[2] = 0;
            p[3] = 0xFFFF;
        }
    ORV_SetScale(1, 2);
    Draw(0, 0, 100, 4, 60, 4);
    // View pixel (k, 1) samples image pixel (2k, 2), so red is 2k and green is 2. The view is 60
    // wide, but 100 / 2 leaves columns 50 and up unwritten.
    for (int k = 0; k < 50; ++k) EXPECT_EQ(At(k, 1), (Bytes{0, 2, 2 * k})) << k;
    EXPECT_EQ(At(50, 0)[0], kUntouched) << "width 100 fills 50 columns";
    EXPECT_EQ(At(0, 2)[0], kUntouched) << "height 4 fills 2 rows";
}

TEST_F(Render, ClampingAndViewSize) {
    MakeImage(16, 16);
    Fill(1, 0, 0, 0, 0xFFFF);
    // A negative start is moved to 0 without shortening the area. Taking the 20 off the width of
    // 16 would leave nothing to draw.
    Draw(-20, -3, 16, 16, 10, 10);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(At(k, 9), (Bytes{0, 0, 0}));
    EXPECT_EQ(view[10 * 10 * 3], kUntouched);
    // x = -20 starts at column 0 with the full width; past the image the width shrinks.
    Draw(-20, 0, 12, 1, 16, 1);
    EXPECT_EQ(At(11, 0), (Bytes{0, 0, 0}));
    EXPECT_EQ(At(12, 0)[0], kUntouched);
    // From column 10 only 16 - 10 = 6 image columns remain, so view columns 0 to 5 are drawn and 6
    // is not.
    Draw(10, 0, 100, 1, 16, 1);
    EXPECT_EQ(At(5, 0), (Bytes{0, 0, 0}));
    EXPECT_EQ(At(6, 0)[0], kUntouched);
}

TEST_F(Render, GridEveryTwentyPixels) {
    MakeImage(45, 45);
    Fill(1, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    ORV_SetGrid(1);
    Draw(0, 0, 45, 45, 45, 45);
    for (int i = 0; i < 45; ++i) {
        EXPECT_EQ(At(i, 20), kGrid);
        EXPECT_EQ(At(40, i), kGrid);
        // Row 21 lies just below a horizontal line, so only the vertical lines at 0, 20 and 40 may
        // show there.
        EXPECT_EQ(At(i, 21), (i % 20 == 0) ? kGrid : kWhite);
    }
    ORV_SetGridSpacing(0);
    Draw(0, 0, 45, 45, 45, 45);
    // Pixel (0, 0) is on a line at any positive spacing, so white here means that no grid was
    // drawn at all.
    EXPECT_EQ(At(0, 0), kWhite) << "spacing below 1 draws no grid";
}

TEST_F(Render, TracingAndMaskDisplay) {
    MakeImage(16, 1);
    Fill(1, 0, 0, 0, 0xFFFF);
    ASSERT_EQ(ORV_CreateLayer(0, 16, 1), 1);
    Fill(0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    // Tracing mixes layer 0 half and half into the picture: white over black gives 127.
    ORV_SetTracingMode(1);
    Draw(0, 0, 16, 1, 16, 1);
    EXPECT_EQ(At(0, 0), (Bytes{127, 127, 127}));
    ORV_SetTracingMode(0);
    Fill(1, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    std::uint16_t* mask = state().mask.MaskPlane.data();
    // A zero marks a protected pixel. Entries 0 and 8 fall into neighbouring 8-pixel squares, so
    // both shades of the mask pattern appear: the odd square has the same grey with 104 added to
    // blue.
    mask[0] = 0;
    mask[8] = 0;
    ORV_DisplayMask(1);
    Draw(0, 0, 16, 1, 16, 1);
    EXPECT_EQ(At(0, 0), (Bytes{127, 127, 127})) << "even square";
    EXPECT_EQ(At(8, 0), (Bytes{231, 127, 127})) << "odd square tinted blue";
    EXPECT_EQ(At(1, 0), (Bytes{255, 255, 255})) << "selected: unchanged but for truncation";
    // Display is still switched on here. An inactive mask alone is enough to suppress the pattern.
    state().mask.MaskActive = 0;
    Draw(0, 0, 16, 1, 16, 1);
    EXPECT_EQ(At(0, 0), kWhite);
}

TEST_F(Render, PaintLayerShowsDirectlyAboveTheCurrentLayer) {
    MakeImage(2, 1);
    Fill(1, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    AddLayer(2, "Normal");
    AddLayer(3, "Normal");
    Fill(2, 0, 0, 0, 0);
    Fill(3, 0xFFFF, 0, 0, 0xFFFF);
    Plane(3)[3] = 0;  // layer 3 covers only pixel 1
    ORV_SetLayer(2);
    // The paint layer is not in the slot table, so its fields are filled in by hand. RowLength
    // counts 16-bit values, 2 pixels * 4 = 8, and an opacity of 256 is full strength. Changes made
    // through this reference take effect at the next Draw.
    LayerSlot& paint = state().PaintLayer;
    paint.Pixels = kit::Buffer<std::uint16_t>::Allocate(2 * 4);
    paint.Width = 2;
    paint.Height = 1;
    paint.RowLength = 8;
    paint.Visible = 1;
    paint.Opacity = 256;
    paint.BlendKind = 0;
    for (int i = 0; i < 2; ++i) {
        std::uint16_t* p = paint.Pixels.data() + i * 4;
        p[0] = 0;
        p[1] = 0xFFFF;
        p[2] = 0;
        p[3] = 0xFFFF;
    }
    Draw(0, 0, 2, 1, 2, 1);
    EXPECT_EQ(At(0, 0), (Bytes{0, 255, 0})) << "paint shows over layer 2";
    EXPECT_EQ(At(1, 0), (Bytes{0, 0, 255})) << "layer 3 lies above the paint";
    // The paint layer's own kind and opacity apply, and it goes with the current layer.
    paint.BlendKind = 1;  // Multiply of green over white
    // Paint now lies over layer 3, whose pixel 1 is red. Red and green share no channel, so their
    // product is black; with opacity 0 the red comes back.
    ORV_SetLayer(3);
    Draw(0, 0, 2, 1, 2, 1);
    EXPECT_EQ(At(1, 0), (Bytes{0, 0, 0})) << "green multiplied over red";
    paint.Opacity = 0;
    Draw(0, 0, 2, 1, 2, 1);
    EXPECT_EQ(At(1, 0), (Bytes{0, 0, 255}));
}

// Supplies the requirements one at a time, and each render is still short of one. A single
// comparison at the end covers them all, because any write would leave a mark in the buffer.
TEST_F(Render, NothingHappensWithoutWhatItNeeds) {
    ORV_SetViewSize(4, 4);
    std::vector<std::uint8_t> buffer(4 * 4 * 3, kUntouched);
    ORV_Render(buffer.data(), 12, 0, 0, 4, 4);  // no image
    ORV_CreateImage(nullptr, 4, 4, 8, 0);
    ORV_Render(buffer.data(), 12, 0, 0, 4, 4);  // no current layer
    ASSERT_EQ(ORV_CreateLayer(1, 4, 4), 1);
    ORV_SetLayer(1);
    ORV_Render(nullptr, 12, 0, 0, 4, 4);
    // Column 4 is the first one past a 4-pixel-wide image, so nothing of the area remains.
    ORV_Render(buffer.data(), 12, 4, 0, 4, 4);   // area right of the image
    ORV_Render(buffer.data(), 12, 0, 0, -4, 4);  // negative size
    ORV_SetViewSize(-1, 4);
    ORV_Render(buffer.data(), 12, 0, 0, 4, 4);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(4 * 4 * 3, kUntouched));
    // Scale values below 1 act as 1; a background without a plane shows the checker.
    ORV_SetViewSize(4, 4);
    ORV_SetScale(0, -3);
    ORV_DeleteLayer(1);
    ASSERT_EQ(ORV_CreateLayer(2, 4, 4), 1);
    ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
    ORV_SetLayer(2);
    ORV_Render(buffer.data(), 12, 0, 0, 4, 4);
    // The whole 4 x 4 view fits in the first 8-pixel checker square, so its first and last bytes
    // are both white.
    EXPECT_EQ(buffer[0], 255) << "checker white under a transparent layer";
    EXPECT_EQ(buffer[4 * 4 * 3 - 1], 255);
}

TEST_F(Render, BottomUpBuffer) {
    MakeImage(1, 2);
    Fill(1, 0, 0, 0, 0xFFFF);
    Plane(1)[4] = 0xFFFF;  // row 1 red
    ORV_SetViewSize(1, 2);
    std::uint8_t buffer[6] = {};
    // The pointer addresses view row 0 and the stride is negative, so row 1 goes 3 bytes lower, to
    // the start of the buffer. Red is the third byte of a pixel, which makes buffer[2] the red of
    // row 1.
    ORV_Render(buffer + 3, -3, 0, 0, 1, 2);
    EXPECT_EQ(buffer[2], 255) << "view row 1 is first in memory";
    EXPECT_EQ(buffer[5], 0);
}

TEST_F(Render, SettersStoreTheirArgumentsAndSwitchesTheLowByte) {
    ORV_SetScale(4, 1);
    ORV_SetOffset(-3, 7);
    ORV_SetViewSize(640, 480);
    ORV_SetTracingMode(0x100);
    ORV_DisplayMask(0x201);
    ORV_SetGrid(1);
    const ViewState& v = state().view;
    EXPECT_EQ(v.GridSpacing, 20) << "the spacing at load";
    ORV_SetGridSpacing(-5);
    EXPECT_EQ(v.ViewScale.up, 4);
    EXPECT_EQ(v.ViewScale.down, 1);
    EXPECT_EQ(v.ViewOffset.x, -3);
    EXPECT_EQ(v.ViewOffset.y, 7);
    EXPECT_EQ(v.ViewSize.width, 640);
    EXPECT_EQ(v.ViewSize.height, 480);
    EXPECT_EQ(v.TracingMode, 0);
    EXPECT_EQ(v.MaskDisplay, 1);
    EXPECT_EQ(v.GridOn, 1);
    EXPECT_EQ(v.GridSpacing, -5);
    // Tracing is switched on again first; it already reads 0 here, so otherwise the check after
    // the new image would prove nothing.
    ORV_SetTracingMode(1);
    ORV_CreateImage(nullptr, 4, 4, 8, 0);
    EXPECT_EQ(v.ViewScale.up, 1);
    EXPECT_EQ(v.ViewOffset.x, 0);
    EXPECT_EQ(v.TracingMode, 0);
    EXPECT_EQ(v.ViewSize.width, 640) << "kept by a new image";
}

}  // namespace
}  // namespace orv::test
