/*
 * Follows the paint layer, a separate plane that catches dabs until it is merged into a layer,
 * from creation to deletion. While the plane exists, dabs leave layer 2 alone; once it is deleted,
 * or if it could not be allocated, they land on layer 2 again. Merging is compared with a direct
 * CompositeLayer call, and blurring is checked on the alpha channel. The tests change engine state
 * directly as well as through the ORV_ calls, so the order of steps within each one matters.
 */
#include <cstring>

#include "layers/composite.h"
#include "paint/paint_layer.h"
#include "paint_fixture.h"

namespace orv::test {
namespace {

class PaintLayerTest : public PaintTest {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        // The image comes first because Fill needs its layers and MakeTool its tip buffers.
        MakeImage(16, 12, 2, 16);
        Fill(2, 0x2000, 0x4000, 0x6000, 0xFFFF);
        MakeTool(5);
        ORV_SetColor(255, 0, 0);
    }
    // Returns a copy, so a later comparison is not made against the live plane.
    std::vector<std::uint16_t> PaintPlane() {
        const auto& p = state().PaintLayer.Pixels;
        return std::vector<std::uint16_t>(p.data(), p.data() + p.size());
    }
};

TEST_F(PaintLayerTest, CreateStoresOptionsAndKeepsAnExistingPlane) {
    EXPECT_EQ(ORV_CreatePaintLayer(50, "Normal"), 0);
    // The percentage is scaled to 256: 50 gives 128 and 100 gives 256.
    EXPECT_EQ(state().PaintLayer.Opacity, 128);
    EXPECT_EQ(state().PaintLayer.Visible, 1);
    for (std::size_t i = 0; i < 16 * 12; ++i) {
        const std::uint16_t* p = state().PaintLayer.Pixels.data() + i * 4;
        // A new plane is white but fully transparent.
        ASSERT_EQ((std::array{p[0], p[1], p[2], p[3]}), (std::array<std::uint16_t, 4>{0xFFFF, 0xFFFF, 0xFFFF, 0}));
    }
    ORV_DrawDabGrit(8, 6);
    const auto painted = PaintPlane();
    // The return value follows the blend name, here 1 for Multiply. The second call updates the
    // options but must keep what was already painted.
    EXPECT_EQ(ORV_CreatePaintLayer(100, "Multiply"), 1);
    EXPECT_EQ(state().PaintLayer.Opacity, 256);
    EXPECT_EQ(PaintPlane(), painted);
    EXPECT_STREQ(state().PaintLayer.BlendName, "Multiply");
    const std::string longName(50, 'x');
    // A name that is too long or null leaves the stored one in place. The 0 returned is the same
    // as for Normal, so it cannot tell a refusal apart.
    EXPECT_EQ(ORV_CreatePaintLayer(100, longName.c_str()), 0);
    EXPECT_STREQ(state().PaintLayer.BlendName, "Multiply");
    EXPECT_EQ(ORV_CreatePaintLayer(100, nullptr), 0);
    EXPECT_STREQ(state().PaintLayer.BlendName, "Multiply");
}

TEST_F(PaintLayerTest, DabsGoIntoThePaintLayerWhileItExists) {
    const auto layer = Pixels64(2);
    ORV_CreatePaintLayer(100, "Normal");
    ORV_DrawDabGrit(8, 6);
    EXPECT_EQ(Pixels64(2), layer);
    // Colour bytes move to the high half, so red 255 is stored as 0xFF00, while full alpha is
    // 0xFFFF.
    EXPECT_EQ(PaintPixel(8, 6)[0], 0xFF00);
    EXPECT_EQ(PaintPixel(8, 6)[3], 0xFFFF);
    // Alpha lock of the current layer holds for the paint layer too.
    ORV_ClearPaintLayer();
    // The plane has just been cleared, so its alpha is 0, and with the lock on the dab may not
    // raise it.
    state().layers.Layers[2].AlphaLock = 1;
    ORV_DrawDabGrit(8, 6);
    EXPECT_EQ(PaintPixel(8, 6)[3], 0);
    state().layers.Layers[2].AlphaLock = 0;
    ORV_DeletePaintLayer();
    EXPECT_FALSE(state().PaintLayer.HasPlane());
    ORV_DrawDabGrit(8, 6);
    EXPECT_EQ(Pixel(2, 8, 6)[0], 0xFF00);
}

TEST_F(PaintLayerTest, MergeCompositesWithTheLayerMaskAboveAndClears) {
    ORV_CreateLayer(3, 16, 12);
    ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
    ORV_SetLayerOptions(3, 1, 0, 100, "Layer Mask");
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint16_t* m = Pixel(3, x, y);
            // Mask colour varies with x and alpha with y, so mixed-up axes would show. The largest
            // values, 0xF000 and 0xE700, still fit in 16 bits.
            m[0] = m[1] = m[2] = static_cast<std::uint16_t>(x * 0x1000), m[3] = static_cast<std::uint16_t>(y * 0x1500);
        }
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        // The first round's merge altered layer 2, so both rounds start again from the same fill.
        Fill(2, 0x2000, 0x4000, 0x6000, 0xFFFF);
        ORV_SetLayerOptions(3, visible ? 1 : 0, 0, 100, "Layer Mask");
        ORV_CreatePaintLayer(60, "Screen");
        ORV_DrawDabGrit(8, 6);
        ORV_DrawDabGrit(3, 3);
        // The expected result: the compositor's, with or without slot 3 as the mask.
        std::vector<std::uint16_t> expected = Pixels64(2);
        const ConstPlane64 source{state().PaintLayer.Pixels.data(), 16, 12, 64};
        const ConstPlane64 mask =
            visible ? ConstPlane64{state().layers.Layers[3].Pixels.data(), 16, 12, 64} : ConstPlane64{};
        // Must run before the merge, which clears the source plane. The opacity is 60 percent of
        // 256, 153.6 cut to 153.
        CompositeLayer(source, 0, 0, 16, 12, mask, Plane64{expected.data(), 16, 12, 64}, 2, visible ? 34 : 0, 153, 0);
        ORV_MergePaintLayer(2);
        EXPECT_EQ(Pixels64(2), expected);
        // Merging empties the plane but does not release it, so painting can go on.
        EXPECT_TRUE(state().PaintLayer.HasPlane());
        EXPECT_EQ(PaintPixel(8, 6)[3], 0);
        // Gives the next round a new plane and leaves none for the merge after the loop.
        ORV_DeletePaintLayer();
    }
    ORV_MergePaintLayer(2);  // no paint layer: nothing
    ORV_CreatePaintLayer(100, "Normal");
    ORV_MergePaintLayer(40);  // empty slot
    ORV_MergePaintLayer(-1);
}

TEST_F(PaintLayerTest, BlurSoftensOnlyTheRim) {
    ORV_CreatePaintLayer(100, "Normal");
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 12; ++x) PaintPixel(x, y)[3] = 0xFFFF;
    PaintPixel(1, 1)[3] = 0xEF00;  // below 240: takes its blurred value
    ORV_BlurPaintLayerAlpha();
    // Alpha with a high byte of 240 or more is kept, so even the block's corner at (4, 4) stays
    // full while the pixels around it take blurred values.
    EXPECT_EQ(PaintPixel(6, 5)[3], 0xFFFF);
    EXPECT_EQ(PaintPixel(4, 4)[3], 0xFFFF);
    EXPECT_GT(PaintPixel(3, 5)[3], PaintPixel(2, 5)[3]);
    EXPECT_GT(PaintPixel(2, 5)[3], 0);
    EXPECT_EQ(PaintPixel(15, 0)[3], 0);
    EXPECT_LT(PaintPixel(1, 1)[3], 0xEF00);
    // Blurred alpha has only 8 significant bits, held in the high byte.
    EXPECT_EQ(PaintPixel(3, 5)[3] % 256, 0);
    EXPECT_EQ(PaintPixel(3, 5)[0], 0xFFFF);  // colour unchanged
    kit::FailAllocationAfter(1);
    ORV_BlurPaintLayerAlpha();
    // The failure is reported through the last error text and does not escape as an exception.
    EXPECT_STREQ(ORV_GetLastError(), "BlurPaintLayerAlpha Excpt");
}

TEST_F(PaintLayerTest, FailedAllocationLeavesNoPaintLayer) {
    kit::FailAllocationAfter(1);
    // The return value still reflects the blend name, so it does not reveal that the plane is
    // missing.
    EXPECT_EQ(ORV_CreatePaintLayer(100, "Multiply"), 1);
    kit::FailAllocationAfter(0);
    EXPECT_FALSE(state().PaintLayer.HasPlane());
    ORV_DrawDabGrit(8, 6);
    EXPECT_EQ(Pixel(2, 8, 6)[0], 0xFF00);
    ORV_DeleteImage();
    ORV_CreatePaintLayer(100, "Normal");  // no image: no plane
    EXPECT_FALSE(state().PaintLayer.HasPlane());
}

}  // namespace
}  // namespace orv::test
