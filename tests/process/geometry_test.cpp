/*
 * Checks the operations that resize layers or move their pixels: resize, crop, quarter turns,
 * flips, pan and point warp. Most tests fill the layers with a labelled picture, call an export
 * and compare the planes in the engine state with pixels worked out from that picture. All but pan
 * and warp walk the layers from 1 to TopLayer, while those two work on the current layer and need
 * the processing buffers allocated first. A resize or turn changes the layers but not the recorded
 * image size, so ORV_NewSize has to follow a turn before the next one takes effect.
 */
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "process/geometry.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

// SizeOf and Slot32 read the slots in the engine state and take the size from the slot itself, so
// they also work on a layer that no longer has the size of the image.
class LayerGeometry : public EngineTest {
  protected:
    // A W x H image with layers 1 and 2 holding distinct labelled pictures, a tracing image in
    // slot 0 and a layer in slot 5 above TopLayer (no options set since, so TopLayer is 2).
    void MakeLayers(int w, int h) {
        MakeImage(w, h, 1);
        ASSERT_EQ(ORV_CreateLayer(2, w, h), 1);
        // Setting options is what raises TopLayer to 2. Slot 5 is created later and gets none, so
        // it stays outside the walk.
        ORV_SetLayerOptions(2, 1, 0, 60, "Multiply");
        ASSERT_EQ(ORV_CreateLayer(0, w, h), 1);
        for (int layer : {1, 2, 0}) Load(layer, Labelled(w, h, layer));
        ASSERT_EQ(ORV_CreateLayer(5, w, h), 1);
        ASSERT_EQ(state().layers.TopLayer, 2);
    }

    static std::vector<std::uint8_t> Labelled(int w, int h, int seed) {
        std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * 4);
        // Modulo 256 this is 29 x pixel + 7 x channel + 31 x seed, so pixels fewer than 256 apart
        // always differ and a misplaced one shows. With seed 1, byte 5 is 35 + 31 + 1 = 67.
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 7 + seed * 31 + i / 4);
        return p;
    }

    void Load(int layer, const std::vector<std::uint8_t>& p) {
        const LayerSlot& slot = state().layers.Layers[static_cast<std::size_t>(layer)];
        ASSERT_GT(ORV_LoadRGBA32Layer(p.data(), slot.Width * 4, layer, slot.Width, slot.Height, 0), 0);
    }

    // The slot's whole plane as RGBA32, whatever its size.
    std::vector<std::uint8_t> Slot32(int layer) {
        const LayerSlot& slot = state().layers.Layers[static_cast<std::size_t>(layer)];
        std::vector<std::uint8_t> v(static_cast<std::size_t>(slot.Width) * slot.Height * 4);
        // Keeps the high byte of each 16-bit channel, so 0x12FF reads as 0x12 and a difference in
        // the low byte alone goes unseen.
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>(slot.Pixels[i] >> 8);
        return v;
    }

    std::pair<int, int> SizeOf(int layer) {
        const LayerSlot& slot = state().layers.Layers[static_cast<std::size_t>(layer)];
        return {slot.Width, slot.Height};
    }

    // Slots outside the walk keep their size and pixels.
    void ExpectUntouchedOutsideTheWalk(int w, int h) {
        EXPECT_EQ(SizeOf(0), std::make_pair(w, h));
        EXPECT_EQ(Slot32(0), Labelled(w, h, 0));
        // MakeLayers loads no picture into slot 5, so only its size is compared.
        EXPECT_EQ(SizeOf(5), std::make_pair(w, h));
    }
};

TEST_F(LayerGeometry, EveryFilterNameResizesEveryWalkedLayerAndKeepsConstantsExact) {
    for (const ResizeFilterName& f : kResizeFilterNames) {
        // The last round left the layers at 5 x 9 in an 8 x 6 image, so each filter needs a fresh
        // engine.
        api::ResetEngineForTests();
        MakeLayers(8, 6);
        ORV_SetLayer(1);
        ORV_Clear(10, 200, 30, 255);
        // From 8 x 6 this shrinks the width and enlarges the height in one call. A flat picture
        // stays exact only if the filter weights still sum to one after rounding.
        ORV_IPLResize(5, 9, f.name);
        EXPECT_EQ(SizeOf(1), std::make_pair(5, 9)) << f.name;
        EXPECT_EQ(SizeOf(2), std::make_pair(5, 9)) << f.name;
        ExpectUntouchedOutsideTheWalk(8, 6);
        const auto p = Slot32(1);
        for (std::size_t i = 0; i < p.size(); i += 4) {
            ASSERT_EQ(p[i], 10) << f.name;
            ASSERT_EQ(p[i + 1], 200) << f.name;
            ASSERT_EQ(p[i + 3], 255) << f.name;
        }
        const LayerSlot& two = state().layers.Layers[2];
        // The 60 per cent set in MakeLayers is stored as 0.6 x 255 = 153; the new plane must not
        // reset the slot's options.
        EXPECT_EQ(two.Opacity, 153);
        EXPECT_STREQ(two.BlendName, "Multiply");
        EXPECT_EQ(state().ImageWidth, 8);
        EXPECT_EQ(state().layers.CurrentLayer, 1);
    }
}

// The layer walk reads each layer at 8 bits and loads the result back widened. The exports
// work on the 16-bit planes directly; this holds them to that definition bit for bit, on
// layers whose low bytes are not 0, over pictures large enough to be resampled in several
// bands in both directions.
TEST_F(LayerGeometry, EveryOperationEqualsReadingAt8BitsAndLoadingTheResultBack) {
    // The export in call works on the layers, while reference does the same job with a kit
    // function on 8-bit views. Both must arrive at newW x newH.
    struct Case {
        const char* what;
        int w, h;        // image size
        int newW, newH;  // result size
        std::function<void()> call;
        std::function<bool(const kit::ImageView&, const kit::ImageView&)> reference;  // 8-bit
    };
    std::vector<Case> cases;
    for (const ResizeFilterName& f : kResizeFilterNames) {
        const kit::ResampleFilter filter = f.filter;
        const auto resize = [filter](const kit::ImageView& a, const kit::ImageView& b) {
            return kit::Resample(a, b, filter);
        };
        // In turn: shrinking both ways, enlarging both ways, a small picture that shrinks in width
        // and grows in height, and a single pixel that has no neighbours to filter.
        for (auto [w, h, nw, nh] : {std::array{2600, 270, 650, 60}, std::array{1100, 40, 2900, 110},
                                    std::array{7, 5, 3, 11}, std::array{1, 1, 5, 4}})
            cases.push_back({f.name, w, h, nw, nh, [=, name = f.name] { ORV_IPLResize(nw, nh, name); }, resize});
    }
    // Right and bottom are exclusive, so the result is 40 - 3 = 37 by 19 - 2 = 17.
    const kit::PixelRect rect{3, 2, 40, 19};
    cases.push_back({"crop", 45, 21, 37, 17, [] { ORV_IPLCrop(3, 2, 40, 19); },
                     [rect](const kit::ImageView& a, const kit::ImageView& b) { return kit::Crop(a, b, rect); }});
    for (auto [name, turn] :
         {std::pair{"left", kit::QuarterTurn::CounterClockwise}, std::pair{"right", kit::QuarterTurn::Clockwise}})
        cases.push_back({name, 45, 21, 21, 45,
                         turn == kit::QuarterTurn::Clockwise ? std::function<void()>(ORV_IPLRotateRight)
                                                             : std::function<void()>(ORV_IPLRotateLeft),
                         [turn](const kit::ImageView& a, const kit::ImageView& b) { return kit::Turn(a, b, turn); }});
    cases.push_back({"flip horizontal", 45, 21, 45, 21, ORV_IPLFlipHorizontal,
                     [](const kit::ImageView& a, const kit::ImageView& b) {
                         // The kit flips a view in place, so the input is first copied into the
                         // output, which has the same size.
                         std::memcpy(b.data, a.data, static_cast<std::size_t>(a.width) * a.height * 4);
                         return kit::FlipHorizontal(b);
                     }});
    cases.push_back(
        {"flip vertical", 45, 21, 45, 21, ORV_IPLFlipVertical, [](const kit::ImageView& a, const kit::ImageView& b) {
             std::memcpy(b.data, a.data, static_cast<std::size_t>(a.width) * a.height * 4);
             return kit::FlipVertical(b);
         }});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        api::ResetEngineForTests();
        MakeImage(c.w, c.h, 1);
        // Two layers, so that the second is made in the plane the first gave up where the
        // sizes allow. Every 16-bit value, low bytes included, changes from pixel to pixel.
        ASSERT_EQ(ORV_CreateLayer(2, c.w, c.h), 1);
        ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
        std::uint32_t noise = 99;
        std::vector<std::vector<std::uint16_t>> expected;
        for (int layer : {1, 2}) {
            LayerSlot& slot = state().layers.Layers[static_cast<std::size_t>(layer)];
            for (std::size_t i = 0; i < slot.Pixels.size(); ++i) {
                // A linear congruential step that relies on unsigned wrap-around. The upper 16
                // bits are used because the low bits of such a sequence repeat after short
                // periods. The sequence runs on into layer 2, so the two layers differ.
                noise = noise * 1664525u + 1013904223u;
                // Written straight into the plane, because a picture loaded from 8 bits would
                // leave the low bytes 0.
                slot.Pixels[i] = static_cast<std::uint16_t>(noise >> 16);
            }
            std::vector<std::uint8_t> in(static_cast<std::size_t>(c.w) * c.h * 4),
                out(static_cast<std::size_t>(c.newW) * c.newH * 4);
            // The reference input has to be read before c.call() replaces the planes.
            ORV_GetRGBA32Layer(in.data(), c.w * 4, layer);
            ASSERT_TRUE(c.reference({in.data(), c.w, c.h, 4, c.w * 4}, {out.data(), c.newW, c.newH, 4, c.newW * 4}));
            expected.emplace_back(out.size());
            // Widening is a plain shift with a low byte of 0: 200 becomes 51200, not 200 x 257.
            for (std::size_t i = 0; i < out.size(); ++i) expected.back()[i] = static_cast<std::uint16_t>(out[i] << 8);
        }
        c.call();
        for (int layer : {1, 2}) {
            // The size is asserted first because the memcmp below takes its length from the
            // expected data and would otherwise read past a smaller plane.
            ASSERT_EQ(SizeOf(layer), std::make_pair(c.newW, c.newH));
            const std::vector<std::uint16_t>& e = expected[static_cast<std::size_t>(layer - 1)];
            ASSERT_EQ(std::memcmp(state().layers.Layers[static_cast<std::size_t>(layer)].Pixels.data(), e.data(),
                                  e.size() * 2),
                      0)
                << layer;
        }
    }
}

TEST_F(LayerGeometry, ResizeRefusesUnknownNamesAndSizesOutOfRange) {
    MakeLayers(8, 6);
    const auto before = Slot32(1);
    struct Case {
        int w, h;
        const char* name;
    };
    // Names must match exactly, in case and spacing: "bilinear" and "Lanczos 3" are refused where
    // "Bilinear" and "Lanczos3" work. The other rows hold sides below 1 or at 10001, and the
    // extremes of the integer range. As a refused call changes nothing, all rows share one set of
    // layers.
    const Case cases[] = {{4, 4, "bilinear"},           {4, 4, "Lanczos 3"}, {4, 4, nullptr},        {4, 4, ""},
                          {0, 4, "Bilinear"},           {4, -1, "Bilinear"}, {10001, 4, "Bilinear"}, {4, 10001, "Box"},
                          {INT32_MIN, INT32_MAX, "Box"}};
    for (const Case& c : cases) {
        ORV_IPLResize(c.w, c.h, c.name);
        EXPECT_EQ(SizeOf(1), std::make_pair(8, 6)) << (c.name ? c.name : "null") << " " << c.w << "x" << c.h;
        EXPECT_EQ(Slot32(1), before);
    }
}

// Resizing to the same size re-makes every layer from resampled content: an interpolating
// filter gives the picture back exactly, a smoothing one changes it.
TEST_F(LayerGeometry, SameSizeResizeResamples) {
    MakeLayers(8, 6);
    // At equal size each sample falls on a pixel centre, where the Lanczos kernel is 1 and is 0 at
    // every other whole distance. The Gaussian gives its neighbours weight there, so it blurs.
    ORV_IPLResize(8, 6, "Lanczos3");
    EXPECT_EQ(Slot32(1), Labelled(8, 6, 1));
    ORV_IPLResize(8, 6, "Gaussian");
    EXPECT_NE(Slot32(1), Labelled(8, 6, 1));
}

TEST_F(LayerGeometry, NearestNeighbourPicksLayerPixels) {
    MakeLayers(4, 4);
    ORV_IPLResize(2, 8, "Nearest Neighbor");
    const auto src = Labelled(4, 4, 1);
    const auto out = Slot32(1);
    // Halving the width puts the centre of output column x at 2x + 1, on the border of two source
    // columns, and the right one is taken. Doubling the height repeats each row. Output (1, 5)
    // thus comes from source (3, 2).
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(std::memcmp(&out[(y * 2 + x) * 4], &src[((y / 2) * 4 + x * 2 + 1) * 4], 4), 0) << x << "," << y;
}

TEST_F(LayerGeometry, QuarterTurnsMovePixelsExactlyAndFourGiveThePictureBack) {
    MakeLayers(6, 4);
    ORV_IPLRotateLeft();
    EXPECT_EQ(SizeOf(1), std::make_pair(4, 6));
    EXPECT_EQ(state().ImageWidth, 6) << "the host records the new size";
    ExpectUntouchedOutsideTheWalk(6, 4);
    const auto src = Labelled(6, 4, 2);
    const auto left = Slot32(2);
    // A left turn sends (x, y) to (y, 5 - x) in a picture 4 wide, so the top right pixel (5, 0)
    // lands at (0, 0).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(std::memcmp(&left[((5 - x) * 4 + y) * 4], &src[(y * 6 + x) * 4], 4), 0);

    // Before ORV_NewSize the layers are not image-sized: a second turn leaves them alone.
    ORV_IPLRotateLeft();
    EXPECT_EQ(Slot32(2), left);

    // Once the image is recorded as 4 x 6 the turned layers match it again and keep their pixels,
    // so the right turn can undo the left one.
    ORV_NewSize(nullptr, 4, 6, 16, 0);
    ORV_IPLRotateRight();
    ORV_NewSize(nullptr, 6, 4, 16, 0);
    EXPECT_EQ(Slot32(2), src);
    for (int i = 0; i < 4; ++i) {
        ORV_IPLRotateRight();
        // The size alternates between 4 x 6 and 6 x 4, so it is read from the layer after each
        // turn.
        ORV_NewSize(nullptr, state().layers.Layers[1].Width, state().layers.Layers[1].Height, 16, 0);
    }
    EXPECT_EQ(Slot32(1), Labelled(6, 4, 1));
    EXPECT_EQ(Slot32(2), src);
}

TEST_F(LayerGeometry, FlipsMirrorInPlaceAndTwiceGiveThePictureBack) {
    MakeLayers(5, 3);
    const auto src = Labelled(5, 3, 1);
    ORV_IPLFlipHorizontal();
    auto out = Slot32(1);
    // Both sides are odd, so the middle column 2 must stay where it is here, as must the middle
    // row 1 in the vertical flip below.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(std::memcmp(&out[(y * 5 + 4 - x) * 4], &src[(y * 5 + x) * 4], 4), 0);
    ORV_IPLFlipHorizontal();
    EXPECT_EQ(Slot32(1), src);
    ORV_IPLFlipVertical();
    out = Slot32(1);
    for (int y = 0; y < 3; ++y) ASSERT_EQ(std::memcmp(&out[(2 - y) * 20], &src[y * 20], 20), 0);
    ORV_IPLFlipVertical();
    EXPECT_EQ(Slot32(1), src);
    EXPECT_EQ(Slot32(2), Labelled(5, 3, 2));
    ExpectUntouchedOutsideTheWalk(5, 3);
}

TEST_F(LayerGeometry, CropCopiesExactlyAndRefusesBadRectangles) {
    MakeLayers(7, 5);
    struct Rect {
        int l, t, r, b;
    };
    // An empty width, swapped sides, sides beyond the left, right or bottom of the 7 x 5 picture,
    // and a last pair whose difference does not fit in 32 bits, so subtracting before checking the
    // bounds would overflow.
    const Rect bad[] = {{2, 1, 2, 4},
                        {5, 1, 2, 4},
                        {2, 4, 5, 1},
                        {-1, 0, 3, 3},
                        {0, 0, 8, 5},
                        {0, 0, 7, 6},
                        {INT32_MIN, 0, INT32_MAX, 5}};
    for (const Rect& r : bad) {
        ORV_IPLCrop(r.l, r.t, r.r, r.b);
        ASSERT_EQ(SizeOf(1), std::make_pair(7, 5)) << r.l << "," << r.t << "," << r.r << "," << r.b;
    }
    ORV_IPLCrop(2, 1, 6, 4);
    EXPECT_EQ(SizeOf(2), std::make_pair(4, 3));
    const auto src = Labelled(7, 5, 2);
    const auto out = Slot32(2);
    // Row y of the result is 4 pixels, or 16 bytes, taken from source row y + 1 starting at column
    // 2.
    for (int y = 0; y < 3; ++y) ASSERT_EQ(std::memcmp(&out[y * 16], &src[((y + 1) * 7 + 2) * 4], 16), 0);
    ExpectUntouchedOutsideTheWalk(7, 5);
}

// A failed allocation for a new plane keeps the layer as it was (it is not left empty).
TEST_F(LayerGeometry, AFailedAllocationKeepsTheLayer) {
    // Moves the failure one allocation further each round, so that it strikes at different points
    // of the walk over the two layers.
    for (int n = 1; n < 12; ++n) {
        api::ResetEngineForTests();
        MakeLayers(8, 6);
        kit::FailAllocationAfter(n);
        ORV_IPLResize(4, 3, "Bicubic");
        // Switches the injected failure off, so that a count not used up cannot strike in the
        // checks or the next round.
        kit::FailAllocationAfter(0);
        for (int layer : {1, 2}) {
            ASSERT_TRUE(state().layers.Layers[static_cast<std::size_t>(layer)].HasPlane()) << n;
            // One layer may be resized while the other is not, but a layer still at its old size
            // must have its old pixels.
            if (SizeOf(layer) == std::make_pair(8, 6)) {
                EXPECT_EQ(Slot32(layer), Labelled(8, 6, layer)) << n;
            }
        }
    }
    EXPECT_STREQ(ORV_GetLastError(), "IPLResize Excpt");
}

TEST_F(LayerGeometry, PanCopiesTheShiftedSourceIgnoringTheMask) {
    MakeLayers(4, 3);
    ORV_SetLayer(2);
    ORV_IPLPan(0, 0, 0, 1, 2, 3, 4);
    EXPECT_EQ(Slot32(2), Labelled(4, 3, 2)) << "no buffers: nothing happens";
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);  // protect everything; the pan does not look
    ORV_EnableMask(1);
    // Blanks the layer, so the picture found after the pan can only have come from the source
    // buffer.
    ORV_Clear(0, 0, 0, 0);
    ORV_IPLPan(0, 0, 0, 1, 2, 3, 4);
    EXPECT_EQ(Slot32(2), Labelled(4, 3, 2));

    // Moves the picture right by 1 and up by 1, so (1, 0) shows source (0, 1), and the uncovered
    // column 0 and row 2 take the fill. Only the low byte of each fill value counts: 0x101 gives 1
    // and 0xFF04 gives 4.
    ORV_IPLPan(1, -1, 0, 0x101, 2, 3, 0xFF04);
    const auto src = Labelled(4, 3, 2);
    const auto out = Slot32(2);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t* p = &out[(y * 4 + x) * 4];
            if (x == 0 || y == 2) {
                const std::uint8_t fill[4] = {1, 2, 3, 4};
                ASSERT_EQ(std::memcmp(p, fill, 4), 0) << x << "," << y;
            } else {
                ASSERT_EQ(std::memcmp(p, &src[((y + 1) * 4 + x - 1) * 4], 4), 0) << x << "," << y;
            }
        }
    // A pan from the same source each time, and offsets beyond the picture are defined.
    ORV_IPLPan(4 * 1000 + 1, 0, 2, 0, 0, 0, 0);
    const auto wrapped = Slot32(2);
    ORV_IPLPan(1, 0, 2, 0, 0, 0, 0);
    EXPECT_EQ(Slot32(2), wrapped);
    ORV_IPLPan(INT32_MIN, INT32_MAX, 1, 0, 0, 0, 0);
    const auto before = Slot32(2);
    ORV_IPLPan(1, 1, 4, 0, 0, 0, 0);
    ORV_IPLPan(1, 1, -1, 0, 0, 0, 0);
    EXPECT_EQ(Slot32(2), before) << "unknown edge modes change nothing";
}

TEST_F(LayerGeometry, WarpMovesContentThroughTheMask) {
    MakeLayers(24, 20);
    ORV_SetLayer(1);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    const auto src = Labelled(24, 20, 1);
    ORV_WarpPointToPoint(5, 6, 9, 8);
    auto out = Slot32(1);
    EXPECT_EQ(std::memcmp(&out[(8 * 24 + 9) * 4], &src[(6 * 24 + 5) * 4], 4), 0);
    EXPECT_EQ(std::memcmp(&out[(19 * 24 + 23) * 4], &src[(19 * 24 + 23) * 4], 4), 0) << "far pixels stay";

    // The value 9 marks the layer as untouched. Were the mask ignored, the first byte at (9, 8)
    // would be that of source (5, 6), which is 4352 mod 256 = 0.
    ORV_Clear(9, 9, 9, 9);
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
    ORV_EnableMask(1);
    ORV_WarpPointToPoint(5, 6, 9, 8);
    out = Slot32(1);
    EXPECT_EQ(out[(8 * 24 + 9) * 4], 9) << "the mask protects";
    ORV_WarpPointToPoint(INT32_MIN, 0, INT32_MAX, INT32_MAX);  // defined: edges extend
}

// No image is made, so there is no layer to work on; each export must return without recording an
// error.
TEST_F(LayerGeometry, NothingHappensWithoutAnImage) {
    ORV_IPLResize(4, 4, "Bilinear");
    ORV_IPLCrop(0, 0, 1, 1);
    ORV_IPLRotateLeft();
    ORV_IPLRotateRight();
    ORV_IPLFlipHorizontal();
    ORV_IPLFlipVertical();
    ORV_IPLPan(1, 1, 0, 0, 0, 0, 0);
    ORV_WarpPointToPoint(0, 0, 1, 1);
    EXPECT_STREQ(ORV_GetLastError(), "");
}

}  // namespace
}  // namespace orv::test
