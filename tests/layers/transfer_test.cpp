/*
 * Moves pixels between 8-bit host buffers and the engine's layers, which hold four 16-bit channels
 * per pixel, and checks both directions. A test typically makes an image, loads bytes through one
 * call and reads them back through another, or looks straight into the storage behind state(). An
 * 8-bit value v is stored as v << 8 and read back as its high byte, so 8-bit round trips are
 * exact. The mask plane and the tip texture are shared state that weights later loads, so a test
 * sets them before it loads.
 */
#include <cstring>
#include <numeric>

#include "layers/pixel_rows.h"
#include "layers/transfer.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

using Transfer = EngineTest;

// The load returns the number of rows it wrote, here 1. It shifts by 8 bits and does not scale, so
// 255 becomes 0xFF00 and not 0xFFFF.
TEST_F(Transfer, RGBA32LoadsShiftedAndReadsBackExactly) {
    MakeImage(1, 1);
    const std::uint8_t px[4] = {255, 128, 0, 255};
    EXPECT_EQ(ORV_LoadRGBA32(px, 4, 0), 1);
    EXPECT_EQ(ORV_GetRed64(0, 0), 0xFF00);
    EXPECT_EQ(ORV_GetGreen64(0, 0), 0x8000);
    EXPECT_EQ(ORV_GetBlue64(0, 0), 0);
    EXPECT_EQ(ORV_GetAlpha64(0, 0), 0xFF00);
    std::uint8_t back[4] = {};
    ORV_GetRGBA32(back, 4);
    EXPECT_EQ(0, std::memcmp(px, back, 4));
}

// Alpha has no source byte here and is set to 0xFFFF, unlike an RGBA load, where 255 gives 0xFF00.
// The step of 8 skips two padding bytes per row, so red of row 1 is bgr[8 + 2] = 6.
TEST_F(Transfer, BGRLoadSwapsToRGBAndSetsFullAlpha) {
    MakeImage(2, 2);
    const std::uint8_t bgr[] = {10, 20, 30, 1, 2, 3, 0, 0,  // row stride 8
                                4,  5,  6,  7, 8, 9, 0, 0};
    // Five rows are asked for but the buffer holds two, so the clip to the image height also keeps
    // the read inside bgr.
    ORV_Load(bgr, 8, 1, 5);  // one column, rows clipped to the image
    EXPECT_EQ(ORV_GetRed64(0, 0), 30 << 8);
    EXPECT_EQ(ORV_GetGreen64(0, 0), 20 << 8);
    EXPECT_EQ(ORV_GetBlue64(0, 0), 10 << 8);
    EXPECT_EQ(ORV_GetAlpha64(0, 0), 0xFFFF);
    EXPECT_EQ(ORV_GetRed64(0, 1), 6 << 8);
    EXPECT_EQ(ORV_GetAlpha64(1, 0), 0) << "column 1 not loaded";
}

TEST_F(Transfer, NegativeRowStepWalksABottomUpBuffer) {
    MakeImage(1, 2);
    const std::uint8_t rows[8] = {1, 1, 1, 1, 2, 2, 2, 2};
    // The pointer names the row that lands at the top of the image. The step of -4 then moves back
    // through memory, so image row 1 comes from rows[0].
    ORV_LoadRGBA32(rows + 4, -4, 0);
    EXPECT_EQ(ORV_GetRed64(0, 0), 2 << 8);
    EXPECT_EQ(ORV_GetRed64(0, 1), 1 << 8);
}

// Texture weights are full from 128 upwards. WeightedChannel takes a new 8-bit value, the old
// 16-bit value and a weight: 255 over 0 at 0x8000 gives 255 * 0x8000 >> 8 = 32640. The old value
// is weighted by 0xFFFF - 0x8000 = 0x7FFF, which turns 0xFFFF into 32766.
TEST(LoadWeight, TextureCoverageAndWeightedChannel) {
    EXPECT_EQ(TextureCoverage(0), 0u);
    EXPECT_EQ(TextureCoverage(127), 65023u);
    EXPECT_EQ(TextureCoverage(128), 0xFFFFu);
    EXPECT_EQ(TextureCoverage(250), 0xFFFFu);
    EXPECT_EQ(WeightedChannel(255, 0, 0x8000), 32640);
    EXPECT_EQ(WeightedChannel(0, 0xFFFF, 0x8000), ((0xFFFFu * 0x7FFFu) >> 8) >> 8);
}

// One mask entry governs one pixel. 0xFFFF stores the exact shifted value, 0 keeps the cleared
// pixel, and 0x8000 mixes the new value with the old one.
TEST_F(Transfer, MaskWeightsTheLoad) {
    MakeImage(4, 1);
    ORV_Clear(0, 0, 0, 0);
    std::uint16_t* mask = state().mask.MaskPlane.data();
    mask[0] = 0xFFFF;
    mask[1] = 0;
    mask[2] = 0x8000;
    mask[3] = 1;
    std::vector<std::uint8_t> src(16, 255);
    ORV_LoadRGBA32(src.data(), 16, 1);
    EXPECT_EQ(ORV_GetRed64(0, 0), 0xFF00);
    EXPECT_EQ(ORV_GetRed64(1, 0), 0) << "protected";
    EXPECT_EQ(ORV_GetRed64(2, 0), 32640);
    EXPECT_EQ(ORV_GetAlpha64(2, 0), 32640) << "all four channels blend";
    // useMask 0 overwrites; a disabled mask is the same as useMask 0.
    ORV_Clear(0, 0, 0, 0);
    ORV_LoadRGBA32(src.data(), 16, 0);
    EXPECT_EQ(ORV_GetRed64(1, 0), 0xFF00);
    // The load before this left 0xFF00 in pixel 1, so without a fresh clear the next check would
    // pass even if nothing were loaded.
    ORV_Clear(0, 0, 0, 0);
    ORV_EnableMask(0);
    ORV_LoadRGBA32(src.data(), 16, 1);
    EXPECT_EQ(ORV_GetRed64(1, 0), 0xFF00);
}

TEST_F(Transfer, TextureWeightsTheLoadTogetherWithTheMask) {
    MakeImage(3, 1);
    ORV_Clear(0, 0, 0, 0);
    // The texture needs one byte per image pixel, hence 3 for this 3 x 1 image.
    state().tip.Texture = kit::Buffer<std::uint8_t>::Allocate(3);
    state().tip.Texture[0] = 128;
    state().tip.Texture[1] = 0;
    state().tip.Texture[2] = 64;
    state().mask.MaskPlane[2] = 0x8000;
    ORV_EnableMask(0);
    std::vector<std::uint8_t> src(12, 255);
    ORV_LoadRGBA32(src.data(), 12, 1);
    EXPECT_EQ(ORV_GetRed64(0, 0), 0xFF00);
    EXPECT_EQ(ORV_GetRed64(1, 0), 0);
    const std::uint32_t k = TextureCoverage(64);
    EXPECT_EQ(ORV_GetRed64(2, 0), WeightedChannel(255, 0, k)) << "mask off: texture alone";
    ORV_Clear(0, 0, 0, 0);
    ORV_EnableMask(1);
    ORV_LoadRGBA32(src.data(), 12, 1);
    // With both active the weights multiply: the mask's 0x8000 halves k before the blend. k is
    // unsigned and at most 0xFFFF, so the product fits in 32 bits.
    EXPECT_EQ(ORV_GetRed64(2, 0), WeightedChannel(255, 0, (0x8000 * k) >> 16));
}

TEST_F(Transfer, LoadIntoAnotherSlotClipsToItsSizeAndReturnsRows) {
    MakeImage(4, 4);
    ORV_CreateLayer(2, 2, 3);
    std::vector<std::uint8_t> src(4 * 5 * 4, 9);
    // Slot 2 is 2 wide and 3 high, so a 4 x 5 source is cut to 3 rows. The step stays 16, the
    // width of the full source row, although just two pixels of it are used.
    EXPECT_EQ(ORV_LoadRGBA32Into(src.data(), 16, 2, 4, 5), 3);
    EXPECT_EQ(ORV_LoadRGBA32Layer(src.data(), 16, 2, 4, 2, 0), 2);
    EXPECT_EQ(ORV_LoadRGBA32Layer(src.data(), 16, 9, 4, 2, 0), 0) << "empty slot";
    EXPECT_EQ(ORV_LoadRGBA32Layer(nullptr, 16, 2, 4, 2, 0), 0);
    // The point (1, 2) lies inside the 2 x 3 slot, yet the answer is -1, because the slot's size
    // is compared with the 4 x 4 image and not with the point.
    EXPECT_EQ(ORV_GetColorAtLayer(1, 2, 2), -1) << "a slot smaller than the image is not read";
}

// This loader takes no mask flag, but the mask still weights the colour: pixel 1 is mixed to
// 32640. Alpha keeps the cleared 77 << 8 in both pixels.
TEST_F(Transfer, RGB24LoadBlendsColourAndNeverTouchesAlpha) {
    MakeImage(2, 1);
    ORV_Clear(0, 0, 0, 77);
    state().mask.MaskPlane[1] = 0x8000;
    const std::uint8_t rgb[6] = {255, 255, 255, 255, 255, 255};
    ORV_LoadRGB24(rgb, 6);
    EXPECT_EQ(ORV_GetRed64(0, 0), 0xFF00);
    EXPECT_EQ(ORV_GetRed64(1, 0), 32640);
    EXPECT_EQ(ORV_GetAlpha64(0, 0), 77 << 8);
    EXPECT_EQ(ORV_GetAlpha64(1, 0), 77 << 8);
}

TEST_F(Transfer, ReadersCopyTheImageAreaOnly) {
    MakeImage(2, 2);
    ORV_Clear(0x12, 0x34, 0x56, 0x78);
    // Each size is two row steps: 12, 9 and 20 bytes for rows of 8, 6 and 16. The 0xEE filler
    // shows whether a reader wrote into the gap after a row.
    std::vector<std::uint8_t> rgba(2 * 2 * 4 + 8, 0xEE), rgb(2 * 9, 0xEE), rgba64(2 * 20, 0xEE);
    ORV_GetRGBA32(rgba.data(), 12);  // row step wider than a row
    EXPECT_EQ(rgba[0], 0x12);
    EXPECT_EQ(rgba[7], 0x78);
    EXPECT_EQ(rgba[8], 0xEE) << "padding untouched";
    EXPECT_EQ(rgba[12], 0x12);
    ORV_GetRGB24(rgb.data(), 9);
    EXPECT_EQ(rgb[2], 0x56);
    EXPECT_EQ(rgb[6], 0xEE);
    ORV_GetRGBA64Layer(rgba64.data(), 20, 1);
    std::uint16_t first;
    std::memcpy(&first, rgba64.data(), 2);
    EXPECT_EQ(first, 0x1200);
    EXPECT_EQ(rgba64[16], 0xEE);
    std::vector<std::uint8_t> untouched(64, 0xEE);
    ORV_GetRGBA32Layer(untouched.data(), 8, 7);  // empty slot
    EXPECT_EQ(untouched[0], 0xEE);
}

TEST_F(Transfer, ChannelReadersAnswerZeroOutsideTheImage) {
    MakeImage(3, 3);
    ORV_Clear(1, 2, 3, 4);
    EXPECT_EQ(ORV_GetRed64(-1, 0), 0);
    EXPECT_EQ(ORV_GetRed64(0, 3), 0);
    EXPECT_EQ(ORV_GetBlue64(2, 2), 3 << 8);
}

// A colour is packed as 0xRRGGBB. Coordinates outside the image are moved to the nearest edge
// pixel, so x = 6 reads pixel 2, whereas the channel readers answer 0 there.
TEST_F(Transfer, ColourReadersClampCoordinatesAndHideTransparentPixels) {
    MakeImage(3, 1);
    const std::uint8_t rgba[12] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
    ORV_LoadRGBA32(rgba, 12, 0);
    EXPECT_EQ(ORV_GetColorAtSurface(-5, -5), 0x010203);
    EXPECT_EQ(ORV_GetColorAtSurface(3 + 3, 0), 0x070809);
    EXPECT_EQ(ORV_GetColorAtLayer(1, 0, 1), 0x040506);
    // Index 3 is the alpha of pixel 0. Transparency is judged by the high byte: 255 has a high
    // byte of 0 and hides the pixel, 256 is the smallest alpha that shows it.
    state().layers.Layers[1].Pixels[3] = 255;
    EXPECT_EQ(ORV_GetColorAtSurface(0, 0), -1);
    state().layers.Layers[1].Pixels[3] = 256;
    EXPECT_EQ(ORV_GetColorAtSurface(0, 0), 0x010203);
    EXPECT_EQ(ORV_GetColorAt(1, 0, state().layers.Layers[1].Pixels.data()), 0x040506);
    EXPECT_EQ(ORV_GetColorAt(1, 0, nullptr), -1);
    EXPECT_EQ(ORV_GetColorAtLayer(0, 0, 9), -1);
    // An empty tracing slot and an empty history answer 0, which also reads as black, while an
    // empty layer slot or a null pointer answers -1.
    EXPECT_EQ(ORV_GetColorAtTrace(0, 0), 0) << "empty tracing slot";
    EXPECT_EQ(ORV_GetColorAtHistory(0, 0), 0) << "nothing to undo";
}

TEST_F(Transfer, UnderLayerAndHistoryReadTheUndoSnapshot) {
    MakeImage(2, 2);
    ORV_SetUndoLevels(5);
    ORV_SetUndoMB(16);
    ORV_Clear(10, 20, 30, 255);
    // The snapshot must be taken between the two clears. It then holds 10, 20, 30, which packs to
    // 0x0A141E, while the layer itself already shows the second colour.
    ORV_SaveUndoBuffer();
    ORV_Clear(40, 50, 60, 255);
    EXPECT_EQ(ORV_GetColorAtUnderLayer(0, 0), 0x0A141E);
    EXPECT_EQ(ORV_GetColorAtHistory(0, 0), 0x0A141E);
    ORV_Undo();
    EXPECT_EQ(ORV_GetColorAtHistory(0, 0), 0) << "nothing left to undo";
}

TEST_F(Transfer, FillsWriteEveryImagePixel) {
    MakeImage(2, 2);
    std::vector<std::uint8_t> b32(2 * 2 * 4), b64(2 * 2 * 8);
    // Values are cut to the channel width: 0x1FF becomes 0xFF in 8 bits, and 0x10001 below becomes
    // 1 in 16 bits. Offsets 12 and 24 address the last pixel of each buffer.
    ORV_ClearRGBA32(b32.data(), 8, 1, 2, 3, 0x1FF);
    EXPECT_EQ(b32[12], 1);
    EXPECT_EQ(b32[15], 0xFF);
    ORV_ClearRGBA64(b64.data(), 16, 0x10001, 2, 3, 4);
    std::uint16_t v[4];
    std::memcpy(v, b64.data() + 24, 8);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[3], 4);
}

// The low byte is dropped without rounding: 0x9ABC gives 0x9A, where rounding would give 0x9B.
TEST_F(Transfer, HostBufferConversionsTakeHighBytes) {
    MakeImage(2, 1);
    const std::uint16_t in[8] = {0x1234, 0x5678, 0x9ABC, 0xDEF0, 0x0102, 0x0304, 0x0506, 0x0708};
    std::uint8_t out32[8] = {}, out24[6] = {};
    ORV_GetRGBA32FromRGBA64(out32, 8, reinterpret_cast<const std::uint8_t*>(in), 16);
    const std::uint8_t want32[8] = {0x12, 0x56, 0x9A, 0xDE, 1, 3, 5, 7};
    EXPECT_EQ(0, std::memcmp(out32, want32, 8));
    ORV_GetRGB24FromRGBA64(out24, 6, reinterpret_cast<const std::uint8_t*>(in), 16);
    const std::uint8_t want24[6] = {0x12, 0x56, 0x9A, 1, 3, 5};
    EXPECT_EQ(0, std::memcmp(out24, want24, 6));
    ORV_GetRGBA32FromRGBA64(nullptr, 8, reinterpret_cast<const std::uint8_t*>(in), 16);
}

TEST(RectConversion, CopiesTheRectangleIntoPackedRows) {
    // A 3 x 2 input; the 2 x 1 rectangle at (1, 1).
    std::uint16_t in[3 * 2 * 4];
    // Each channel holds its own index in the high byte. The rectangle starts at (1 * 3 + 1) * 4 =
    // 16, so RGBA yields 16 to 23 and RGB skips the alphas 19 and 23.
    for (int i = 0; i < 24; ++i) in[i] = static_cast<std::uint16_t>(i << 8);
    std::uint8_t out32[8] = {}, out24[6] = {};
    ORV_RGBA64RectToRGBA32(in, 1, 1, 2, 1, 3, 0, out32);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out32[i], 16 + i);
    ORV_RGBA64RectToRGBA24(in, 1, 1, 2, 1, 3, 0, out24);
    const std::uint8_t want[6] = {16, 17, 18, 20, 21, 22};
    EXPECT_EQ(0, std::memcmp(out24, want, 6));
}

TEST_F(Transfer, SetPixelRGB24WritesOnlyInsideTheImage) {
    MakeImage(2, 2);
    std::vector<std::uint8_t> rgb(12, 0);
    // Pixel (1, 1) starts at 1 * 6 + 1 * 3 = 9, and each 16-bit channel is stored as its high
    // byte.
    ORV_SetPixelRGB24(rgb.data(), 6, 1, 1, 0xAB00, 0xCD00, 0xEF12);
    EXPECT_EQ(rgb[9], 0xAB);
    EXPECT_EQ(rgb[11], 0xEF);
    const auto before = rgb;
    ORV_SetPixelRGB24(rgb.data(), 6, 2, 0, 1, 1, 1);
    ORV_SetPixelRGB24(rgb.data(), 6, 0, -1, 1, 1, 1);
    EXPECT_EQ(rgb, before);
}

TEST_F(Transfer, CompressedLayerRoundTripsHighBytes) {
    MakeImage(37, 23);
    std::vector<std::uint8_t> picture(37 * 23 * 4);
    // The bytes wrap after 255, so the picture covers the full range of values, including varied
    // alphas.
    std::iota(picture.begin(), picture.end(), 0);
    ORV_LoadRGBA32(picture.data(), 37 * 4, 0);
    std::vector<std::uint8_t> packed(picture.size() + 1024);
    EXPECT_EQ(ORV_GetRGBA32LayerCompressed(packed.data(), 0, static_cast<int>(packed.size()), 9), 0) << "empty slot";
    const int n = ORV_GetRGBA32LayerCompressed(packed.data(), 0, static_cast<int>(packed.size()), 1);
    ASSERT_GT(n, 0);
    // The target slot must exist with the right size before inflating, since the call is given
    // only a slot number and no dimensions.
    ORV_CreateLayer(2, 37, 23);
    ORV_LoadRGBA32LayerCompressed(packed.data(), 0, n, 2);
    std::vector<std::uint8_t> back(picture.size());
    ORV_GetRGBA32Layer(back.data(), 37 * 4, 2);
    EXPECT_EQ(back, picture);
    EXPECT_EQ(state().layers.Layers[2].Pixels[1], picture[1] << 8) << "low bytes are zero";
    EXPECT_EQ(ORV_GetRGBA32LayerCompressed(packed.data(), 0, 10, 1), 0) << "too little room";
}

// A block that cannot be inflated completely is refused as a whole: no part of the truncated data
// shows up in the layer, and the last error names the failed call.
TEST_F(Transfer, DamagedCompressedBlocksLeaveTheLayerAlone) {
    MakeImage(16, 16);
    ORV_Clear(1, 2, 3, 4);
    std::vector<std::uint8_t> packed(16 * 16 * 4 + 256);
    const int n = ORV_GetRGBA32LayerCompressed(packed.data(), 0, static_cast<int>(packed.size()), 1);
    ORV_CreateLayer(2, 16, 16);
    const auto before = Pixels64(2);
    ORV_LoadRGBA32LayerCompressed(packed.data(), 0, n / 2, 2);  // truncated
    EXPECT_EQ(Pixels64(2), before);
    EXPECT_STREQ(ORV_GetLastError(), "LoadRGBA32LayerCompressed Excpt");
    std::vector<std::uint8_t> junk(64, 0x5A);
    ORV_LoadRGBA32LayerCompressed(junk.data(), 0, 64, 2);
    EXPECT_EQ(Pixels64(2), before);
    ORV_CreateLayer(3, 8, 8);  // smaller than the block: inflating stops at the layer's size
    // The block inflates to 16 * 16 * 4 = 1024 bytes but the slot takes 8 * 8 * 4 = 256. Unlike a
    // truncated block, this one is accepted and its leading bytes are stored.
    ORV_LoadRGBA32LayerCompressed(packed.data(), 0, n, 3);
    EXPECT_EQ(state().layers.Layers[3].Pixels[0], 1 << 8);
}

TEST(SharedConversions, PackedRowsBothWaysAndTheAlphaSetter) {
    const std::uint8_t in[8] = {1, 2, 3, 4, 255, 0, 128, 9};
    std::uint16_t wide[8];
    std::uint8_t back[8];
    ConvertRGBA32ToRGBA64(in, wide, 2, 1);
    EXPECT_EQ(wide[4], 0xFF00);
    ConvertRGBA64ToRGBA32(wide, back, 2, 1);
    EXPECT_EQ(0, std::memcmp(in, back, 8));
    // The alpha argument is cut to its low byte, so 0x1AB stores 0xAB in both pixels.
    SetAlphaRGBA32(back, 2, 1, 0x1AB);
    EXPECT_EQ(back[3], 0xAB);
    EXPECT_EQ(back[7], 0xAB);
}

}  // namespace
}  // namespace orv::test
