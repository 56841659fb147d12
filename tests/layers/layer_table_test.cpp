/*
 * Drives the exported layer calls and then reads the engine state directly, checking what each
 * call leaves in the slot table. The tests share a fixture whose state() exposes the slots, the
 * mask, the brush texture and the staging picture, so a result can be checked both through a
 * getter and in the raw plane. Planes hold four 16-bit values per pixel in the order red, green,
 * blue, alpha. An image has to be created first, since the engine takes its size from there.
 * Several tests depend on call order, because the top layer and the texture are refreshed only by
 * particular calls.
 */
#include <string>
#include <utility>

#include "layers/blend_kinds.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

using LayerTable = EngineTest;

// Slot numbers run from 0 to 63, so 64 and -1 lie just outside either end and 63 is the last one
// accepted. A refused call must not count as a layer, which is why the count is read before the
// one that succeeds.
TEST_F(LayerTable, CreateLayerMakesTransparentWhiteAndRefusesBadNumbers) {
    ORV_CreateImage(nullptr, 10, 10, 8, 0);
    EXPECT_EQ(ORV_CreateLayer(64, 10, 10), 0);
    EXPECT_EQ(ORV_CreateLayer(-1, 10, 10), 0);
    EXPECT_EQ(ORV_CreateLayer(1, -3, 10), 0);
    EXPECT_EQ(ORV_GetLayerCount(), 0);
    EXPECT_EQ(ORV_CreateLayer(63, 10, 10), 1);
    const auto v = Pixels64(63);
    for (std::size_t i = 0; i < v.size(); i += 4) {
        ASSERT_EQ(v[i], 0xFFFF);
        ASSERT_EQ(v[i + 3], 0);
    }
    // 10 x 10 pixels at 4 bytes each, in rows of 40 bytes. The 16-bit white 0xFFFF must read back
    // as 255 in the 8-bit copy.
    std::vector<std::uint8_t> bytes(400);
    ORV_GetRGBA32Layer(bytes.data(), 40, 63);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[3], 0);
}

TEST_F(LayerTable, CreateLayerOnAnOccupiedSlotReusesAndClearsItsPlane) {
    MakeImage(10, 10);
    ORV_Clear(1, 2, 3, 4);
    // This pointer is only compared, never read through, so it does no harm once the later resize
    // has replaced the plane.
    const std::uint16_t* before = state().layers.Layers[1].Pixels.data();
    EXPECT_EQ(ORV_CreateLayer(1, 10, 10), 1);
    EXPECT_EQ(state().layers.Layers[1].Pixels.data(), before);
    EXPECT_EQ(ORV_GetAlpha64(3, 3), 0);
    // Another size gets a plane of that size.
    EXPECT_EQ(ORV_CreateLayer(1, 20, 30), 1);
    // The capacity counts pixels, not channel values: 20 * 30 = 600.
    EXPECT_EQ(state().layers.Layers[1].PixelCapacity(), 600u);
}

// Too large to allocate, to count in bytes, or for its row length to fit an int: the slot ends
// empty either way.
TEST_F(LayerTable, ALayerTooLargeToAllocateFailsCleanlyAndLeavesTheSlotEmpty) {
    ORV_CreateImage(nullptr, 10, 10, 8, 0);
    // At 8 bytes a pixel, the first size needs 2^43 bytes. The second has nearly 2^62 pixels, so
    // its byte count passes 64 bits. The third is a single row, but 2^29 pixels times 4 channels
    // is 2^31, one more than an int can hold.
    for (const auto& [width, height] :
         {std::pair{1 << 20, 1 << 20}, std::pair{INT32_MAX, INT32_MAX}, std::pair{1 << 29, 1}}) {
        SCOPED_TRACE(width);
        ORV_SetLastError("");
        // The slot is filled first so that the failing call has a plane to lose. Without this, the
        // empty-slot check below would pass even if a failure left the old plane in place.
        ASSERT_EQ(ORV_CreateLayer(2, 10, 10), 1);
        EXPECT_EQ(ORV_CreateLayer(2, width, height), 0);
        EXPECT_STREQ(ORV_GetLastError(), "CreateLayer Excpt");
        EXPECT_FALSE(state().layers.Layers[2].HasPlane());
        EXPECT_EQ(ORV_GetLayerCount(), 0);
        EXPECT_EQ(ORV_CreateLayer(2, 10, 10), 1) << "the slot can be used again";
    }
}

TEST_F(LayerTable, OptionsStoreOpacityNameAndKind) {
    ORV_CreateImage(nullptr, 4, 4, 8, 0);
    const struct {
        int percent;
        int stored;
    } opacities[] = {{100, 256}, {0, 0}, {39, 99}, {50, 128}, {1, 2}, {-1, 0xFFFE}};
    for (const auto& c : opacities) {
        ORV_SetLayerOptions(3, 1, 0, c.percent, "Normal");
        EXPECT_EQ(state().layers.Layers[3].Opacity, c.stored) << c.percent;
    }
    // Only the low byte of each switch counts: 0x101 keeps 1 and 0x200 keeps 0, although both
    // arguments are nonzero.
    ORV_SetLayerOptions(3, 0x101, 0x200, 100, "Screen");
    const LayerSlot& slot = state().layers.Layers[3];
    EXPECT_EQ(slot.Visible, 1);
    EXPECT_EQ(slot.AlphaLock, 0);
    EXPECT_STREQ(slot.BlendName, "Screen");
    EXPECT_EQ(slot.BlendKind, 2);
    // The two lengths sit on either side of the limit: 49 characters are stored whole, 50 are not.
    const std::string name49(49, 'n'), name50(50, 'n');
    ORV_SetLayerOptions(3, 1, 0, 100, name49.c_str());
    EXPECT_EQ(std::string(slot.BlendName), name49);
    ORV_SetLayerOptions(3, 1, 0, 100, name50.c_str());
    EXPECT_STREQ(slot.BlendName, "");
    ORV_SetLayerOptions(3, 1, 0, 100, "screen");
    EXPECT_EQ(slot.BlendKind, 0) << "names are case-sensitive; unknown means Normal";
    ORV_SetLayerOptions(3, 1, 0, 100, nullptr);
    EXPECT_EQ(slot.BlendKind, 0);
}

TEST(BlendNames, EveryNameSelectsItsOwnKind) {
    for (int k = 0; k < kBlendKindCount; ++k) {
        const std::string name(kBlendNames[static_cast<std::size_t>(k)]);
        EXPECT_EQ(BlendKindOfName(name.c_str()), k) << name;
    }
    // The loop above would still pass if the name table were reordered, since it compares the
    // table with itself. These fixed numbers pin the order.
    EXPECT_EQ(BlendKindOfName("Texturize3"), 19);
    EXPECT_EQ(BlendKindOfName("Layer Mask"), 34);
    EXPECT_EQ(BlendKindOfName("Luminance Alpha Invert"), 36);
}

TEST_F(LayerTable, TopLayerFollowsOnlyTheOptionsSetter) {
    ORV_CreateImage(nullptr, 4, 4, 8, 0);
    for (int l : {1, 2, 5}) ORV_CreateLayer(l, 4, 4);
    // The setter is given layer 1 yet finds 5, so the top layer comes from looking through the
    // slots and not from the layer passed in. Deleting layer 5 leaves the old answer standing
    // until the next setter call.
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    EXPECT_EQ(state().layers.TopLayer, 5);
    ORV_DeleteLayer(5);
    EXPECT_EQ(state().layers.TopLayer, 5);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    EXPECT_EQ(state().layers.TopLayer, 2);
}

TEST_F(LayerTable, AlphaOperationsChangeOnlyAlpha) {
    MakeImage(3, 2);
    ORV_Clear(10, 20, 30, 255);
    // Only the low 16 bits are kept, so 0x12345 becomes 0x2345.
    ORV_SetLayerAlpha(1, 0x12345);
    EXPECT_EQ(ORV_GetAlpha64(2, 1), 0x2345);
    EXPECT_EQ(ORV_GetRed64(2, 1), 10 << 8);
    ORV_SetLayerAlpha(1, 0xFFFF);
    ORV_SetLayerOptions(1, 1, 0, 50, "Normal");
    // Normalizing moves the opacity into the alpha: 50 percent is stored as 128, and 0xFFFF * 128
    // / 256 is 0x7FFF. The opacity then returns to 256, so a second call multiplies by one and
    // changes nothing.
    ORV_NormalizeLayerAlpha(1);
    EXPECT_EQ(ORV_GetAlpha64(0, 0), 0x7FFF);
    EXPECT_EQ(state().layers.Layers[1].Opacity, 256);
    ORV_NormalizeLayerAlpha(1);
    EXPECT_EQ(ORV_GetAlpha64(0, 0), 0x7FFF);
    const auto before = Pixels64(1);
    ORV_InvertAlpha(1);
    EXPECT_EQ(ORV_GetAlpha64(0, 0), 0x8000);
    ORV_InvertAlpha(1);
    EXPECT_EQ(Pixels64(1), before);
    // The call takes no size, so the buffer must hold as many pixels as the image, here 3 x 2.
    // Alpha is every fourth byte and becomes 255 minus itself, so 200 turns into 55.
    std::vector<std::uint8_t> rgba = {1, 2, 3, 0, 4, 5, 6, 200, 0, 0, 0, 255, 9, 9, 9, 9, 1, 1, 1, 1, 2, 2, 2, 2};
    ORV_InvertAlpha_RGBA32(rgba.data());
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[7], 55);
    EXPECT_EQ(rgba[4], 4);
}

TEST_F(LayerTable, SetColorAlphaColoursOnlyPixelsBelowAlpha256) {
    MakeImage(2, 1);
    std::vector<std::uint8_t> rgba(8, 0);
    ORV_LoadRGBA32(rgba.data(), 8, 0);
    // Alpha 255 is the highest value that still gets coloured, and 256 on the other pixel is the
    // first that is left alone.
    ORV_SetLayerAlpha(1, 255);
    state().layers.Layers[1].Pixels[7] = 256;  // pixel 1 alpha
    // An 8-bit level is widened by 257, so 1 becomes 257. The blue 0x1FF is out of range on
    // purpose: 511 * 257 = 0x200FF, of which 0x00FF is kept. The coloured pixel also drops to
    // alpha 0, so it still qualifies for the second call below.
    ORV_SetColorAlpha(1, 2, 0x1FF);
    EXPECT_EQ(ORV_GetRed64(0, 0), 257);
    EXPECT_EQ(ORV_GetGreen64(0, 0), 514);
    EXPECT_EQ(ORV_GetBlue64(0, 0), (0x1FF * 257) & 0xFFFF);
    EXPECT_EQ(ORV_GetAlpha64(0, 0), 0);
    EXPECT_EQ(ORV_GetRed64(1, 0), 0);
    EXPECT_EQ(ORV_GetAlpha64(1, 0), 256);
    ORV_SetColorAlpha(INT32_MAX, INT32_MIN, -1);  // any int is kept to 16 bits, never overflows
    EXPECT_EQ(ORV_GetRed64(0, 0), (0x7FFFFFFFu * 257u) & 0xFFFF);
    EXPECT_EQ(ORV_GetBlue64(0, 0), (0xFFFFFFFFu * 257u) & 0xFFFF);
}

TEST_F(LayerTable, SwapExchangesWholeSlotsAndTwiceRestoresThem) {
    ORV_CreateImage(nullptr, 4, 4, 8, 0);
    ORV_CreateLayer(2, 4, 4);
    ORV_CreateLayer(3, 2, 2);
    ORV_SetLayerOptions(2, 1, 1, 100, "Multiply");
    ORV_SetLayerOptions(3, 0, 0, 30, "Screen");
    const std::uint16_t* p2 = state().layers.Layers[2].Pixels.data();
    // The planes change hands by pointer and no pixels are copied, so the address taken from slot
    // 2 must turn up in slot 3 together with its kind and size.
    ORV_SwapLayers(2, 3);
    EXPECT_EQ(state().layers.Layers[3].Pixels.data(), p2);
    EXPECT_EQ(state().layers.Layers[3].BlendKind, 1);
    EXPECT_EQ(state().layers.Layers[2].Width, 2);
    ORV_SwapLayers(2, 3);
    EXPECT_EQ(state().layers.Layers[2].Pixels.data(), p2);
    EXPECT_STREQ(state().layers.Layers[3].BlendName, "Screen");
    ORV_SwapLayers(2, 64);  // ignored
    EXPECT_EQ(state().layers.Layers[2].Pixels.data(), p2);
}

TEST_F(LayerTable, TexturizeLayerBuildsTheTextureWhenLeftAndDropsItWhenEntered) {
    ORV_CreateImage(nullptr, 4, 4, 8, 0);
    ORV_CreateLayer(1, 4, 4);
    ORV_CreateLayer(2, 4, 4);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayerOptions(2, 1, 0, 100, "Texturize3");
    EXPECT_TRUE(state().tip.Texture.present()) << "options given while another layer is current";
    ORV_SetLayer(2);
    EXPECT_FALSE(state().tip.Texture.present());
    // Paints the current layer, 2, black, so that the texture built on leaving it can be told from
    // one made of the white it was created with: black gives the lowest texture value, 4.
    ORV_Clear(0, 0, 0, 255);
    ORV_SetLayer(1);
    ASSERT_TRUE(state().tip.Texture.present());
    EXPECT_EQ(state().tip.Texture[0], 4);
    ORV_SetLayerOptions(2, 0, 0, 100, "Texturize3");
    EXPECT_FALSE(state().tip.Texture.present())
        << "changing a texture layer's options drops it; hidden ones build none";
}

TEST_F(LayerTable, TextureIsTheClampedLuminance) {
    MakeImage(3, 1);
    std::vector<std::uint8_t> rgba = {255, 255, 255, 255, 0, 0, 0, 255, 30, 60, 90, 255};
    ORV_LoadRGBA32(rgba.data(), 12, 0);
    ORV_CreateTexture(1);
    ASSERT_TRUE(state().tip.Texture.present());
    // Texture values stay within 4 to 250, so white and black land on the two limits. The third
    // pixel lies between them and gives 60, the mean of 30, 60 and 90.
    EXPECT_EQ(state().tip.Texture[0], 250);
    EXPECT_EQ(state().tip.Texture[1], 4);
    EXPECT_EQ(state().tip.Texture[2], 60);
    ORV_DeleteTexture();
    EXPECT_FALSE(state().tip.Texture.present());
    ORV_CreateLayer(4, 1, 1);
    ORV_CreateTexture(4);  // smaller than the image
    EXPECT_FALSE(state().tip.Texture.present());
    kit::FailAllocationAfter(1);
    ORV_CreateTexture(1);
    EXPECT_STREQ(ORV_GetLastError(), "CreateTexture Excpt");
    EXPECT_FALSE(state().tip.Texture.present());
}

TEST_F(LayerTable, SetInNewRGBALoadsTheStagingPictureThroughTheMask) {
    MakeImage(2, 2);
    EXPECT_EQ(ORV_SetInNewRGBA(), 0) << "no staging picture";
    StagingImage& img = state().NewRGBA;
    // The staging picture is one row shorter than the image, and its buffer is 2 * 1 * 4 bytes.
    img.width = 2;
    img.height = 1;
    img.pixels = kit::Buffer<std::uint8_t>::Allocate(8);
    for (int i = 0; i < 8; ++i) img.pixels[static_cast<std::size_t>(i)] = 200;
    // The mask has one entry per pixel, so index 1 is pixel (1, 0). A zero there keeps the load
    // out and the pixel stays at the white it had.
    state().mask.MaskPlane[1] = 0;
    EXPECT_EQ(ORV_SetInNewRGBA(), 1);
    EXPECT_EQ(ORV_GetRed64(0, 0), 200 << 8);
    EXPECT_EQ(ORV_GetRed64(1, 0), 0xFFFF) << "protected by the mask";
}

}  // namespace
}  // namespace orv::test
