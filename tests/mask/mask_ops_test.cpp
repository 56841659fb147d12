/*
 * Exercises the 16-bit mask plane, in which 0xFFFF selects a pixel and 0 protects it, while mask
 * pictures use the opposite sense, black for selected. Tests convert masks to and from pictures,
 * layers and alpha, select by colour, and clear layers through the mask. Most write the plane
 * directly through state() and compare the copy that Mask() returns. A new image starts fully
 * selected, so a test sets just the entries it wants to differ.
 */
#include <cstring>

#include "mask/colour_match.h"
#include "mask/mask_ops.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

using MaskOps = EngineTest;

// Greys up to 255 select fully and greys from 0xFF00 protect fully. The cases between fit 0xFF00 -
// grey: 0x8000 gives 0x7F00 and 0xFEFF gives 1.
TEST(GreyToMaskRule, BlackSelectsWhiteProtects) {
    const struct {
        std::uint32_t grey;
        std::uint16_t mask;
    } cases[] = {{0, 0xFFFF}, {255, 0xFFFF}, {256, 0xFE00}, {128 * 256, 0x7F00}, {0xFEFF, 1}, {0xFF00, 0}, {0xFFFF, 0}};
    for (const auto& c : cases) EXPECT_EQ(GreyToMask(c.grey), c.mask) << c.grey;
    EXPECT_EQ(MaskToGrey8(0xFFFF), 0);
    EXPECT_EQ(MaskToGrey8(0), 255);
}

TEST_F(MaskOps, ANewImageSavesAnAllBlackMask) {
    ORV_CreateImage(nullptr, 3, 2, 8, 0);
    std::vector<std::uint8_t> rgb(18, 7);
    ORV_SaveMask(rgb.data(), 9);
    EXPECT_EQ(rgb, std::vector<std::uint8_t>(18, 0));
}

TEST_F(MaskOps, LoadMaskReadsGreyAndClipsToTheImage) {
    ORV_CreateImage(nullptr, 3, 1, 8, 0);
    const std::uint8_t rgb[12] = {0, 0, 0, 255, 255, 255, 128, 128, 128, 50, 50, 50};
    // The given size of 4 x 5 exceeds both the 3 x 1 image and the single row in rgb, so the clip
    // also bounds the read.
    ORV_LoadMask(rgb, 12, 4, 5);
    EXPECT_EQ(Mask(), (std::vector<std::uint16_t>{0xFFFF, 0, 0x7F00}));
    ORV_LoadMask(rgb + 3, 12, 1, 1);
    EXPECT_EQ(Mask()[0], 0);
    // Had pixel 1 been loaded as well, it would have taken the grey 128 and become 0x7F00.
    EXPECT_EQ(Mask()[1], 0) << "outside the given size: kept";
}

// ClearMask takes 16-bit channels and follows the grey rule, so white protects and black selects.
// Inverting computes 0xFFFF - value, which is exact for every entry, and two inversions restore
// the mask.
TEST_F(MaskOps, ClearInvertAndEnable) {
    ORV_CreateImage(nullptr, 2, 2, 8, 0);
    ORV_ClearMask(0x8000, 0x8000, 0x8000);
    EXPECT_EQ(Mask()[3], 0x7F00);
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
    EXPECT_EQ(Mask()[0], 0);
    ORV_ClearMask(0, 0, 0);
    EXPECT_EQ(Mask()[0], 0xFFFF);
    state().mask.MaskPlane[1] = 0x1234;
    const auto before = Mask();
    ORV_InvertMask();
    EXPECT_EQ(Mask()[1], 0xFFFF - 0x1234);
    ORV_InvertMask();
    EXPECT_EQ(Mask(), before);
    ORV_EnableMask(0x100);
    EXPECT_EQ(state().mask.MaskActive, 0) << "only the low byte counts";
    ORV_EnableMask(2);
    EXPECT_EQ(state().mask.MaskActive, 1);
}

// Loads RGBA32 pixels into the current layer, unmasked.
void LoadPixels(const std::vector<std::uint8_t>& rgba) {
    // The loader takes no dimensions, so rgba must hold the full image, width * height * 4 bytes.
    ORV_LoadRGBA32(rgba.data(), static_cast<int>(api::Engine().ImageWidth) * 4, 0);
}

// The mask reaches colour through 8 bits but reaches alpha unchanged. 0x00F0 has a high byte of 0,
// so as a colour it is white, 0xFF00, while as alpha it stays 0x00F0.
TEST_F(MaskOps, MaskAndCurrentLayerConvertBothWays) {
    MakeImage(3, 1);
    state().mask.MaskPlane[0] = 0xFFFF;
    state().mask.MaskPlane[1] = 0;
    state().mask.MaskPlane[2] = 0x00F0;
    ORV_CreateImageFromMask();
    EXPECT_EQ(
        Pixels64(1),
        (std::vector<std::uint16_t>{0, 0, 0, 0xFFFF, 0xFF00, 0xFF00, 0xFF00, 0xFFFF, 0xFF00, 0xFF00, 0xFF00, 0xFFFF}));
    ORV_CreateAlphaFromMask();
    EXPECT_EQ(Pixels64(1)[3], 0xFFFF);
    EXPECT_EQ(Pixels64(1)[7], 0);
    EXPECT_EQ(Pixels64(1)[11], 0x00F0);
    EXPECT_EQ(Pixels64(1)[8], 0xFF00) << "colour unchanged";

    std::vector<std::uint16_t> px = {0xFFFF, 0xFFFF, 0xFFFF, 1, 0x00FF, 0x00FF, 0x00FF, 2, 0x8000, 0x8000, 0x8000, 3};
    // Written straight into the layer because the 8-bit loaders leave low bytes of zero and could
    // not produce 0xFFFF, 0x00FF or alphas of 1 to 3.
    std::memcpy(state().layers.Layers[1].Pixels.data(), px.data(), px.size() * 2);
    ORV_CreateMaskFromImage();
    EXPECT_EQ(Mask(), (std::vector<std::uint16_t>{0, 0xFFFF, 0x7F00}));
    ORV_CreateMaskFromAlpha();
    EXPECT_EQ(Mask(), (std::vector<std::uint16_t>{1, 2, 3}));
}

// The order matters: the first two calls run before an image exists, the next group with an image
// but no layer. Null pictures and a negative width must leave both the buffers and the mask as
// they were.
TEST_F(MaskOps, OperationsWithoutALayerOrPictureDoNothing) {
    ORV_CreateImageFromMask();  // no image at all
    ORV_ClearMasked(1, 2, 3, 4);
    ORV_CreateImage(nullptr, 2, 2, 8, 0);
    const auto before = Mask();
    ORV_CreateMaskFromImage();  // no current layer
    ORV_CreateMaskFromAlpha();
    ORV_ClearMaskedAlpha(1, 2, 3, 4);
    ORV_CreateMaskFromRGBAImageColor(nullptr, 0, 0, 0, 0);
    ORV_CreateMaskFromDiff_RGBA32(nullptr, nullptr, 5);
    ORV_ApplyMaskToAlpha_RGBA32(nullptr);
    ORV_RGBAlphaToRGB(nullptr, 2, 2, nullptr);
    std::uint8_t a[4] = {}, b[3] = {9, 9, 9};
    ORV_RGBAlphaToRGB(b, -1, 5, a);
    EXPECT_EQ(b[0], 9);
    EXPECT_EQ(Mask(), before);
}

// The cases fit (255 - level) << 8 cut to 16 bits: 127 gives 128 << 8 = 0x8000, and -1 gives
// 0x10000, which is cut to 0. The extreme INT32_MIN must also wrap to a defined result.
TEST(SelectionLevel, ValueOfALevel) {
    EXPECT_EQ(SelectionLevelValue(0), 0xFF00);
    EXPECT_EQ(SelectionLevelValue(127), 0x8000);
    EXPECT_EQ(SelectionLevelValue(255), 0);
    EXPECT_EQ(SelectionLevelValue(256), 0xFF00) << "cut to 16 bits";
    EXPECT_EQ(SelectionLevelValue(-1), 0x0000);
    EXPECT_EQ(SelectionLevelValue(INT32_MIN), 0xFF00);
}

// Hue is in degrees from 0 up to 360. For (128, 64, 0) it is 60 * 64 / 128 = 30, and a trace of
// blue in red lands just below 360, not below 0. Equal channels have no hue and set the grey flag
// instead.
TEST(RGBToHSVHue, PrimaryAndSecondaryColours) {
    const struct {
        int r, g, b;
        float hue;
    } cases[] = {{255, 0, 0, 0},   {255, 255, 0, 60},  {0, 255, 0, 120},         {0, 255, 255, 180},
                 {0, 0, 255, 240}, {255, 0, 255, 300}, {255, 0, 1, 359.764709f}, {128, 64, 0, 30}};
    for (const auto& c : cases) {
        const HSV h = RGBToHSV(c.r, c.g, c.b);
        EXPECT_FALSE(h.grey);
        EXPECT_FLOAT_EQ(h.hue, c.hue) << c.r << "," << c.g << "," << c.b;
    }
    EXPECT_TRUE(RGBToHSV(77, 77, 77).grey);
    EXPECT_FLOAT_EQ(RGBToHSV(255, 0, 0).saturation, 1.0f);
    EXPECT_FLOAT_EQ(RGBToHSV(0, 0, 51).value, 0.2f);
}

// A 6-pixel picture for the selections by colour.
const std::vector<std::uint8_t> kSwatches = {
    255, 0,   0,   9,  // red, hue 0, luminance 85
    0,   0,   255, 9,  // blue, hue 240, luminance 85
    255, 0,   20,  9,  // hue 355.3
    100, 100, 100, 9,  // grey
    250, 3,   2,   9,  // near red, luminance 85
    255, 255, 0,   0,  // yellow, hue 60, luminance 170 (alpha ignored)
};

TEST_F(MaskOps, SelectionsByColourWriteTheLevelOnlyWhereTheyMatch) {
    const std::uint16_t k = 0x1234;
    const std::uint16_t L = SelectionLevelValue(55);
    ORV_CreateImage(nullptr, 6, 1, 8, 0);
    // Refills the plane with k before each selection, so a dot proves the entry was left alone and
    // a question mark exposes a value that is neither k nor L.
    auto run = [&](auto select) {
        std::fill_n(state().mask.MaskPlane.data(), 6, k);
        select();
        std::string picked;
        for (auto m : Mask()) picked += m == L ? 'x' : m == k ? '.' : '?';
        return picked;
    };
    const std::uint8_t* p = kSwatches.data();
    EXPECT_EQ(run([&] { ORV_CreateMaskFromRGBAImageColor(p, 255, 0, 0, 55); }), "x.....");
    EXPECT_EQ(run([&] { ORV_CreateMaskFromRGBAImageColorRange(p, 255, 0, 0, 0, 55); }), "x.....");
    // Channels are compared one by one: (250, 3, 2) differs from red by 5, 3 and 2, which fits t =
    // 5, while the 20 in pixel 2 does not. A negative tolerance matches nothing, not even the
    // exact colour.
    EXPECT_EQ(run([&] { ORV_CreateMaskFromRGBAImageColorRange(p, 255, 0, 0, 2, 55); }), "x...x.") << "t = 5";
    EXPECT_EQ(run([&] { ORV_CreateMaskFromRGBAImageColorRange(p, 255, 0, 0, 100, 55); }), "xxxxxx");
    EXPECT_EQ(run([&] { ORV_CreateMaskFromRGBAImageColorRange(p, 255, 0, 0, -1, 55); }), "......");
    EXPECT_EQ(run([&] { ORV_CreateMaskFromRGBAImageLuminanceRange(p, 0, 0, 255, 0, 55); }), "xx..x.")
        << "plain averages: red, blue and (250, 3, 2) are all 85";
    EXPECT_EQ(run([&] { ORV_CreateMaskFromRGBAImageLuminanceRange(p, 90, 90, 90, 6, 55); }), "xxxxx.")
        << "t = 15 around 90";
    EXPECT_EQ(run([&] { ORV_CreateMaskFromRGBAImageHueRange(p, 255, 0, 0, 10, 55); }), "x..xx.")
        << "18 degrees: no wrap reaches 355, grey always matches";
    EXPECT_EQ(run([&] { ORV_CreateMaskFromRGBAImageHueRange(p, 255, 0, 0, 34, 55); }), "x..xxx") << "61 degrees";
    EXPECT_EQ(run([&] { ORV_CreateMaskFromRGBAImageHueRange(p, 9, 9, 9, 0, 55); }), "xxxxxx") << "a grey reference";
    // The negative tolerance wins over the rule that a grey reference matches everything.
    EXPECT_EQ(run([&] { ORV_CreateMaskFromRGBAImageHueRange(p, 9, 9, 9, -5, 55); }), "......");
    std::vector<std::uint8_t> other = kSwatches;
    other[7] = 8;   // alpha of pixel 1
    other[16] = 1;  // red of pixel 4
    // The last argument is the mask value itself, not a level. Alpha counts in this comparison, so
    // pixel 1 is picked for its alpha alone.
    EXPECT_EQ(run([&] { ORV_CreateMaskFromDiff_RGBA32(p, other.data(), L); }), ".x..x.");
}

TEST_F(MaskOps, AlphaAndGreyPictureConversions) {
    ORV_CreateImage(nullptr, 2, 1, 8, 0);
    state().mask.MaskPlane[1] = 0x8000;
    std::vector<std::uint8_t> rgba = {1, 2, 3, 255, 4, 5, 6, 200};
    // Alpha becomes alpha * mask >> 16, so even full selection costs one step: 255 * 0xFFFF >> 16
    // = 254. Half selection turns 200 into 100.
    ORV_ApplyMaskToAlpha_RGBA32(rgba.data());
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{1, 2, 3, 254, 4, 5, 6, 100}));
    std::vector<std::uint8_t> rgb(6);
    ORV_RGBAlphaToRGB(rgb.data(), 2, 1, rgba.data());
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{254, 254, 254, 100, 100, 100}));
    const std::vector<std::uint8_t> grey = {10, 20, 31, 255, 255, 254};
    // The grey is the truncated average of the three channels: 61 / 3 gives 20 and 764 / 3 gives
    // 254. It replaces alpha and leaves the colour bytes alone.
    ORV_RGBToRGBAlpha(rgba.data(), 2, 1, grey.data());
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{1, 2, 3, 20, 4, 5, 6, 254}));
}

// A fully selected pixel takes the given alpha 7, but a partly selected one becomes opaque,
// 0xFFFF, whatever alpha was passed. Colour arguments are cut to 8 bits, so 0x1FF acts as 0xFF.
TEST_F(MaskOps, ClearMaskedBlendsPartlySelectedPixelsAndMakesThemOpaque) {
    MakeImage(3, 1);
    LoadPixels({0, 0, 0, 0, 10, 10, 10, 10, 20, 20, 20, 20});
    state().mask.MaskPlane[0] = 0xFFFF;
    state().mask.MaskPlane[1] = 0x8000;
    state().mask.MaskPlane[2] = 0;
    ORV_ClearMasked(0x1FF, 0, 128, 7);
    const auto p = Pixels64(1);
    EXPECT_EQ(std::vector<std::uint16_t>(p.begin(), p.begin() + 4),
              (std::vector<std::uint16_t>{0xFF00, 0, 0x8000, 0x0700}));
    EXPECT_EQ(std::vector<std::uint16_t>(p.begin() + 4, p.begin() + 8),
              (std::vector<std::uint16_t>{0x7F80 + ((0x0A00 * 0x7FFF) >> 8 >> 8), (0x0A00 * 0x7FFF) >> 16,
                                          0x4000 + ((0x0A00 * 0x7FFF) >> 8 >> 8), 0xFFFF}));
    EXPECT_EQ(p[8], 0x1400) << "protected";
    ORV_EnableMask(0);
    ORV_ClearMasked(1, 2, 3, 4);
    EXPECT_EQ(Pixels64(1)[8], 0x0100) << "mask off: every pixel";
    EXPECT_EQ(Pixels64(1)[11], 0x0400);
}

// Layer 1 receives colour and alpha blended by the mask: over zero, half selection turns 200 into
// 100 << 8 and alpha 255 into 0x7F80. The working buffer must be released afterwards.
TEST_F(MaskOps, ClearMaskedAlphaOnTheBackgroundLandsTheColourThroughTheMask) {
    MakeImage(3, 1);
    LoadPixels({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    state().mask.MaskPlane[1] = 0x8000;
    state().mask.MaskPlane[2] = 0;
    ORV_ClearMaskedAlpha(200, 100, 50, 255);
    const auto p = Pixels64(1);
    EXPECT_EQ(p[0], 200 << 8);
    EXPECT_EQ(p[3], 0xFF00);
    EXPECT_EQ(p[4], 100 << 8) << "halfway";
    EXPECT_EQ(p[7], 0x7F80);
    EXPECT_EQ(p[11], 0) << "protected";
    EXPECT_FALSE(state().processing.SrcBuffer32.present());
}

// On layer 2 the mask removes alpha instead. What remains is scaled by the high byte of 0xFFFF -
// mask: 127 for 0x8000, so 255 becomes 126, and 191 for 0x4000, so 200 becomes 149. A fully
// selected pixel also takes the clear colour, each byte widened by 257.
TEST_F(MaskOps, ClearMaskedAlphaElsewhereClearsToTransparencyAndKeepsTheMask) {
    MakeImage(4, 1, 2);
    LoadPixels({10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 200, 10, 20, 30, 255});
    auto& m = state().mask.MaskPlane;
    m[0] = 0xFFFF, m[1] = 0x8000, m[2] = 0x4000, m[3] = 0;
    const auto before = Mask();
    ORV_ClearMaskedAlpha(1, 2, 3, 99);
    const auto p = Pixels64(2);
    EXPECT_EQ(std::vector<std::uint16_t>(p.begin(), p.begin() + 4), (std::vector<std::uint16_t>{257, 514, 771, 0}))
        << "fully selected: transparent in the clear colour";
    EXPECT_EQ(p[7], ((127 * 255) >> 8) << 8) << "half selected: half the alpha";
    EXPECT_EQ(p[4], 10 << 8);
    EXPECT_EQ(p[11], ((191 * 200) >> 8) << 8);
    EXPECT_EQ(p[15], 0xFF00) << "protected: alpha kept, through 8 bits";
    EXPECT_EQ(Mask(), before);
    // A failed working copy changes nothing and says so.
    LoadPixels({1, 1, 1, 255, 1, 1, 1, 255, 1, 1, 1, 255, 1, 1, 1, 255});
    const auto kept = Pixels64(2);
    // Armed right before the call under test, after the pixels are loaded and copied, so that the
    // failure hits the working copy.
    kit::FailAllocationAfter(1);
    ORV_ClearMaskedAlpha(1, 2, 3, 99);
    EXPECT_STREQ(ORV_GetLastError(), "IPLAllocSrcBuffer32 Excpt");
    EXPECT_EQ(Pixels64(2), kept);
}

}  // namespace
}  // namespace orv::test
