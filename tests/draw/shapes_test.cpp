/*
 * Draws rectangles, ellipses, text and gradients on a small layer and checks single pixels, or a
 * map of the painted ones. Make starts each picture afresh, and Pixels64 supplies the layer's
 * 16-bit channels that the helpers read. Two wider tests follow: one runs every shape, fill and
 * masked clear in its table under a half-protecting mask, the other passes extreme integers with
 * and without an image.
 */
#include <cstring>
#include <functional>
#include <string>

#include "draw/shapes.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

class Shapes : public EngineTest {
  protected:
    // A width x height image whose layer 2 is current and transparent white.
    void Make(int width, int height) {
        ORV_CreateImage(nullptr, width, height, 8, 0);
        ORV_CreateLayer(2, width, height);
        ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
        ORV_SetLayer(2);
    }
    // The pointer leads into p, so p must outlive it. In an image 5 wide, (2, 1) is pixel 7 and
    // starts at element 28.
    const std::uint16_t* At(const std::vector<std::uint16_t>& p, int x, int y) {
        return &p[static_cast<std::size_t>((y * state().ImageWidth + x) * 4)];
    }
    // 'x' where a pixel's alpha is 0xFFFF (painted), '.' elsewhere.
    std::string Painted() {
        // The match is exact: an alpha of 0xFF00, which the ellipse and text tests treat as
        // opaque, would show as '.' here.
        const auto p = Pixels64(2);
        std::string s;
        for (int y = 0; y < state().ImageHeight; ++y, s += '/')
            for (int x = 0; x < state().ImageWidth; ++x) s += At(p, x, y)[3] == 0xFFFF ? 'x' : '.';
        return s;
    }
};

TEST_F(Shapes, RectangleCornersInEitherOrderPaintOpaque) {
    Make(5, 4);
    // Corners (3, 2) and (1, 1) are both inclusive, so 3 x 2 pixels are painted.
    ORV_IPLRectangle(10, 20, 30, 3, 2, 1, 1, 100);
    const std::string a = Painted();
    EXPECT_EQ(a, "...../.xxx./.xxx./...../");
    const auto p = Pixels64(2);
    EXPECT_EQ(At(p, 2, 1)[0], 10 << 8);
    EXPECT_EQ(At(p, 2, 1)[2], 30 << 8);
    EXPECT_EQ(At(p, 0, 0)[3], 0x00FF) << "untouched alpha passes through 8 bits in the inverted sense";
    Make(5, 4);
    ORV_IPLRectangle(10, 20, 30, 1, 1, 3, 2, 100);
    EXPECT_EQ(Painted(), a);
    // Equal corners paint one pixel. It lies outside the earlier rectangle, so it still starts as
    // transparent white and ends with alpha 0x80FF.
    ORV_IPLRectangle(0, 0, 0, 0, 0, 0, 0, 50);
    EXPECT_EQ(Pixels64(2)[3], 0xFFFF - 0x7F00) << "half opacity: half way to opaque";
    EXPECT_EQ(Pixels64(2)[0], 0x7F00) << "and half way to the colour";
}

TEST_F(Shapes, EllipseTakesItsColourBlueFirstAndAtLeastRadiusOne) {
    Make(7, 5);
    ORV_IPLEllipse(30, 20, 10, 3, 1, 3, 3, 100);  // corners share an x: radius 1, centre (4, 2)
    const auto p = Pixels64(2);
    EXPECT_EQ(At(p, 4, 2)[0], 10 << 8) << "red is the third argument";
    EXPECT_EQ(At(p, 4, 2)[2], 30 << 8);
    EXPECT_EQ(At(p, 4, 2)[3], 0xFF00);
    EXPECT_GT(At(p, 3, 2)[3], 0x8000) << "one pixel either side";
    EXPECT_GT(At(p, 5, 2)[3], 0x8000);
    // Two pixels from the centre nothing may be painted, which bounds the radius from above as the
    // checks before bound it from below.
    EXPECT_EQ(At(p, 2, 2)[3], 0);
    EXPECT_EQ(At(p, 6, 2)[3], 0);
    const auto before = Pixels64(2);
    Make(7, 5);
    // The same corners with y swapped must give an identical layer.
    ORV_IPLEllipse(30, 20, 10, 3, 3, 3, 1, 100);
    EXPECT_EQ(Pixels64(2), before);
}

// The text position (5, 4) is a limit: nothing may appear left of it or above it. Fully covered
// pixels must carry the exact colour, while the partly covered ones are the smoothed edges of the
// letters. The bounds of 20 are loose, so the test doesn't depend on the exact shapes of the font.
TEST_F(Shapes, TextIsDrawnInColourAndBecomesOpaque) {
    Make(80, 30);
    ORV_IPLText(200, 100, 0, 5, 4, "Text", "DejaVu Sans", 0, 0, 18);
    const auto p = Pixels64(2);
    int opaque = 0, partial = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            const std::uint16_t* q = At(p, x, y);
            if (x < 5 || y < 4) {
                ASSERT_EQ(q[3], 0) << x << "," << y;
            }
            if (q[3] == 0xFF00) {
                ++opaque;
                EXPECT_EQ(q[0], 200 << 8);
                EXPECT_EQ(q[1], 100 << 8);
            } else if (q[3] != 0) {
                ++partial;
            }
        }
    EXPECT_GT(opaque, 20);
    EXPECT_GT(partial, 20);
    EXPECT_FALSE(state().processing.SrcBuffer32.present());

    const auto drawn = Pixels64(2);
    // A null text and a size of 0 are each enough to leave nothing to draw.
    ORV_IPLText(1, 2, 3, 0, 0, nullptr, "DejaVu Sans", 0, 0, 18);
    ORV_IPLText(1, 2, 3, 0, 0, "x", "DejaVu Sans", 0, 0, 0);
    EXPECT_EQ(Pixels64(2), drawn) << "nothing to draw: the layer is left alone";
    // Armed at 2, the hook lets one allocation through and fails the next, so the call breaks off
    // partway. It must then report its own text, leave the layer as it was and release the working
    // copy.
    kit::FailAllocationAfter(2);
    ORV_IPLText(1, 2, 3, 0, 0, "x", "DejaVu Sans", 0, 0, 12);
    EXPECT_STREQ(ORV_GetLastError(), "IPLText Excpt");
    EXPECT_EQ(Pixels64(2), drawn);
    EXPECT_FALSE(state().processing.SrcBuffer32.present());
}

TEST_F(Shapes, GradientStopsAndModes) {
    // With 101 columns and a line from x = 0 to x = 100, a pixel's x is also its position along
    // the gradient.
    Make(101, 1);
    // Four colours, given blue first, at 0, 33, 66 and 99.
    ORV_IPLGradient(0, 0, 10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 4, 0, 0, 100, 0, "Linear");
    // Reads the layer anew on each use, so the same lambda serves after every later gradient.
    auto red = [&](int x) { return Pixels64(2)[static_cast<std::size_t>(x * 4)] >> 8; };
    EXPECT_EQ(red(0), 10);
    EXPECT_EQ(red(33), 20);
    EXPECT_EQ(red(66), 30);
    EXPECT_EQ(red(98), 40 - 0) << "within a rounding of the last stop";
    EXPECT_EQ(red(99), 40);
    EXPECT_EQ(red(100), 40);
    // Between the stops at 33 and 66: 20 + 10 x 17 / 33 = 25.15, so 25.
    EXPECT_EQ(red(50), 25);
    EXPECT_EQ(Pixels64(2)[3], 0xFFFF) << "stops with alpha byte 0 end opaque";
    // Any other name is radial: around (0, 0) with radius trunc(sqrt(3^2 + 4^2)) = 5.
    ORV_IPLGradient(0, 0, 0, 0, 0, 250, 0, 0, 0, 0, 0, 0, 2, 0, 0, 3, 4, "linear");
    EXPECT_EQ(red(0), 0);
    // Red rises from 0 to 250 over the radius of 5, which is 50 for each pixel.
    EXPECT_EQ(red(1), 50);
    EXPECT_EQ(red(5), 250);
    // Count 0: colour 1 from transparent to opaque; count 1 the other way.
    ORV_IPLGradient(0, 0, 200, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 100, 0, "Linear");
    // Below 0x0100 means that the upper byte is 0. A remainder in the low byte is allowed.
    EXPECT_LT(Pixels64(2)[3], 0x0100);
    EXPECT_EQ(Pixels64(2)[100 * 4 + 3], 0xFFFF);
    EXPECT_EQ(red(100), 200);
    ORV_IPLGradient(0, 0, 200, 9, 9, 9, 9, 9, 9, 9, 9, 9, 1, 0, 0, 100, 0, "Linear");
    EXPECT_EQ(Pixels64(2)[3], 0xFFFF);
    EXPECT_LT(Pixels64(2)[100 * 4 + 3], 0x0100);
    const auto kept = Pixels64(2);
    ORV_IPLGradient(0, 0, 200, 9, 9, 9, 9, 9, 9, 9, 9, 9, -1, 0, 0, 100, 0, "Linear");
    EXPECT_EQ(Pixels64(2), kept) << "a negative count does nothing";
}

TEST_F(Shapes, TheMaskLimitsEveryShapeFillAndClear) {
    // The shapes reach across both halves. The floods start at (6, 2), in the selected half, with
    // the full tolerance of 100, so colour differences don't hold them back from the protected
    // half and the mask has to.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"rectangle", [] { ORV_IPLRectangle(9, 99, 199, 0, 0, 7, 3, 100); }},
        {"ellipse", [] { ORV_IPLEllipse(9, 99, 199, 0, 0, 7, 3, 100); }},
        {"text", [] { ORV_IPLText(9, 99, 199, 0, 0, "MMMM", "DejaVu Sans", 0, 0, 12); }},
        {"linear gradient", [] { ORV_IPLGradient(9, 9, 9, 99, 99, 99, 0, 0, 0, 0, 0, 0, 2, 0, 0, 7, 0, "Linear"); }},
        {"radial gradient", [] { ORV_IPLGradient(9, 9, 9, 99, 99, 99, 0, 0, 0, 0, 0, 0, 3, 4, 2, 0, 0, "Radial"); }},
        {"flood", [] { ORV_IPLFloodFill(9, 99, 199, 6, 2, 100, "Flood"); }},
        {"flood to alpha", [] { ORV_IPLFloodFill(9, 99, 199, 6, 2, 100, "Flood to Alpha"); }},
        {"replace", [] { ORV_IPLFloodFill(9, 99, 199, 6, 2, 100, "Replace"); }},
        {"replace to alpha", [] { ORV_IPLFloodFill(9, 99, 199, 6, 2, 100, "Replace to Alpha"); }},
        {"masked clear", [] { ORV_ClearMasked(9, 99, 199, 255); }},
        {"masked clear to alpha", [] { ORV_ClearMaskedAlpha(9, 99, 199, 255); }},
    };
    for (const auto& [name, operation] : operations) {
        // A new image for each operation, so neither pixels nor mask carry over from the one
        // before. The mask is loaded after this for the same reason.
        Make(8, 4);
        std::vector<std::uint16_t> px(8 * 4 * 4);
        // The step is odd, so the 128 channel values all differ, even where the sum wraps beyond
        // 0xFFFF.
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint16_t>(0x3000 + i * 0x1F3);
        // Written straight into the layer's storage, as loading 8-bit pixels could not set the low
        // bytes.
        std::memcpy(state().layers.Layers[2].Pixels.data(), px.data(), px.size() * 2);
        // The left half protected, the right half selected.
        std::vector<std::uint8_t> grey(8 * 4 * 3);
        // White protects columns 0 to 3 and black selects columns 4 to 7.
        for (int i = 0; i < 32; ++i) std::memset(&grey[static_cast<std::size_t>(i * 3)], i % 8 < 4 ? 255 : 0, 3);
        ORV_LoadMask(grey.data(), 24, 8, 4);
        operation();
        const auto after = Pixels64(2);
        bool rightChanged = false;
        for (int i = 0; i < 32; ++i)
            for (int c = 0; c < 4; ++c) {
                const auto k = static_cast<std::size_t>(i * 4 + c);
                if (i % 8 < 4) {
                    // Protected pixels must be equal to the last bit; a blend that merely comes
                    // close would fail.
                    ASSERT_EQ(after[k], px[k]) << name << ": protected pixel " << i << " channel " << c;
                } else {
                    rightChanged |= after[k] != px[k];
                }
            }
        // Without this check an operation that did nothing would pass.
        EXPECT_TRUE(rightChanged) << name;
    }
}

TEST_F(Shapes, HostArgumentsAtTheirExtremesAreHarmless) {
    // Puts v in most places and its opposite, ~v, or the integer limits in others, so that extents
    // overflow an int: with v = INT32_MAX the rectangle's y runs from INT32_MIN to INT32_MAX. The
    // text holds bytes that are not valid UTF-8 and names an empty font. Some calls use the seed
    // (0, 0), so that with an image the fill has a real starting pixel.
    auto everything = [](int v) {
        ORV_IPLRectangle(v, v, v, v, ~v, v, v, v);
        ORV_IPLEllipse(v, v, v, INT32_MIN, INT32_MAX, v, ~v, v);
        ORV_IPLText(v, v, v, v, v, "x\xFF\xC0", "", v, v, v);
        ORV_IPLGradient(v, v, v, v, v, v, v, v, v, v, v, v, v, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, "Radial");
        ORV_IPLGradient(v, v, v, v, v, v, v, v, v, v, v, v, 3, INT32_MIN, v, INT32_MAX, v, "Linear");
        ORV_IPLFloodFill(v, v, v, v, v, v, "Flood");
        ORV_IPLFloodFill(v, v, v, 0, 0, v, "Replace to Alpha");
        ORV_IPLMaskRectangle(INT32_MIN, v, INT32_MAX, v, v);
        ORV_IPLMaskEllipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, v);
        ORV_IPLMaskWand(v, v, v, v, "Hue Range");
        ORV_IPLMaskWand(0, 0, v, v, "Contiguous");
        ORV_ClearMasked(v, v, v, v);
        ORV_ClearMaskedAlpha(v, v, v, v);
        ORV_ClearMask(v, v, v);
    };
    for (int v : {0, -1, INT32_MIN, INT32_MAX}) everything(v);  // no image
    ORV_CreateImage(nullptr, 6, 5, 8, 0);
    for (int v : {0, -1, INT32_MIN, INT32_MAX}) everything(v);  // no current layer
    // The third round has a current layer, so the operations get past the checks for a missing
    // image or layer. The added 7 is an ordinary value just outside the 6 x 5 picture. The calls
    // pass by returning normally, and no working copy may remain.
    Make(6, 5);
    for (int v : {0, 7, -1, INT32_MIN, INT32_MAX}) everything(v);
    EXPECT_FALSE(state().processing.SrcBuffer32.present());
}

}  // namespace
}  // namespace orv::test
