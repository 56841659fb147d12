/*
 * Checks how an image's buffers and settings come into being, change and go away through the
 * exported calls, looking into the engine state after each step. Creating an image drops the
 * layers, while resizing keeps them and rebuilds the mask, random arrays and tool buffers.
 * Allocations are made to fail one by one to show that the error text is recorded and that the
 * engine can start again. The remaining tests cover calls without an image, the limits on sizes
 * and the length of the error text.
 */
#include <cstring>
#include <string>

#include "engine/image.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

using ImageLifecycle = EngineTest;

// Sides from 0 to 10000 are kept. Anything outside becomes 100 and is not moved to the nearest
// limit, so 10001 gives 100, not 10000.
TEST(ImageSideClamp, OutOfRangeSidesBecome100AndZeroIsKept) {
    const struct {
        int given, kept;
    } cases[] = {{-5, 100},      {-1, 100},    {0, 0},           {1, 1},
                 {10000, 10000}, {10001, 100}, {INT32_MIN, 100}, {INT32_MAX, 100}};
    for (const auto& c : cases) EXPECT_EQ(ClampImageSide(c.given), c.kept) << c.given;
}

// The expected sizes follow from the arguments: 1000 pixels x 4 bytes make a row of 4000, and a
// tool size of 40 gives rows of 160 and 40 x 40 = 1600 tip entries. Undo memory is 1000 x 1000 x
// 10 / 1024, cut to 9765.
TEST_F(ImageLifecycle, CreateImageSizesEveryBufferAndStartsWithNoLayer) {
    ORV_CreateImage(nullptr, 1000, 1000, 40, 7);
    const EngineState& s = state();
    EXPECT_EQ(s.ImageWidth, 1000);
    EXPECT_EQ(s.RowLength, 4000);
    EXPECT_EQ(s.ToolBufferRowLength, 160);
    EXPECT_EQ(s.ReservedValue, 7);
    EXPECT_EQ(ORV_GetLayerCount(), 0);
    EXPECT_EQ(ORV_GetLayerNum(), 0);
    EXPECT_EQ(s.layers.CurrentSlot, nullptr);
    EXPECT_EQ(s.undo.UndoMemoryKB, 9765);
    EXPECT_EQ(s.tip.GritMaps[4].size(), 65u * 65u);
    EXPECT_EQ(s.tip.TipPlane.size(), 1600u);
    EXPECT_EQ(s.BlendBuffer.Pixels.size(), 1600u * 4);
    EXPECT_EQ(s.mask.MaskActive, 1);
    ASSERT_EQ(s.mask.MaskPlane.size(), 1000000u);
    for (std::size_t i = 0; i < s.mask.MaskPlane.size(); ++i) ASSERT_EQ(s.mask.MaskPlane[i], 0xFFFF);
    EXPECT_FALSE(s.processing.SrcBuffer32.present());
    EXPECT_STREQ(ORV_GetLastError(), "");
}

// The number 5 outlives the layer it pointed to, so a valid-looking layer number does not mean
// there is a current slot.
TEST_F(ImageLifecycle, CreateImageKeepsTheCurrentLayerNumberButNoCurrentSlot) {
    MakeImage(8, 8, 5);
    ORV_CreateImage(nullptr, 8, 8, 16, 0);
    EXPECT_EQ(ORV_GetLayerNum(), 5);
    EXPECT_EQ(ORV_GetLayerCount(), 0);
    EXPECT_EQ(state().layers.CurrentSlot, nullptr);
    EXPECT_EQ(state().layers.Layers[5].Opacity, 256) << "options survive";
}

TEST_F(ImageLifecycle, NewSizeKeepsLayersAndRebuildsTheRest) {
    MakeImage(20, 10);
    ORV_CreateLayer(2, 30, 40);
    // Inverting first makes the later 0xFFFF check meaningful: it shows that the mask was built
    // again, not merely enlarged.
    ORV_InvertMask();
    ORV_CreateTexture(1);
    ORV_NewSize(nullptr, 30, 40, 8, 0);
    EXPECT_EQ(ORV_GetLayerCount(), 2);
    EXPECT_EQ(state().ImageWidth, 30);
    EXPECT_EQ(state().mask.MaskPlane.size(), 1200u);
    EXPECT_EQ(state().mask.MaskPlane[0], 0xFFFF);
    EXPECT_FALSE(state().tip.Texture.present());
    // Integer division: 1200 pixels x 10 / 1024 gives 11.
    EXPECT_EQ(state().undo.UndoMemoryKB, 1200 * 10 / 1024);
    EXPECT_EQ(ORV_GetLayerNum(), 1);
}

// Resizing leaves layer 1 at 4 x 4 under a 50 x 50 image. Even pixel (0, 0), which lies inside the
// layer, then reads as -1, and saving undo finds no pixels to keep.
TEST_F(ImageLifecycle, NewSizeBeyondTheCurrentLayerLeavesTheBackBufferBlank) {
    MakeImage(4, 4);
    ORV_Clear(255, 0, 0, 255);
    ORV_NewSize(nullptr, 50, 50, 8, 0);  // the current layer is only 4 x 4
    EXPECT_EQ(ORV_GetColorAtUnderLayer(0, 0), -1);
    EXPECT_EQ(ORV_GetColorAtSurface(0, 0), -1) << "a layer smaller than the image is not read";
    ORV_SaveUndoBuffer();
    EXPECT_STREQ(ORV_GetLastError(), "SaveUndo no rgba");
}

TEST_F(ImageLifecycle, DeleteImageTwiceIsHarmless) {
    MakeImage(8, 8);
    ORV_DeleteImage();
    EXPECT_EQ(ORV_GetLayerCount(), 0);
    EXPECT_FALSE(state().mask.MaskPlane.present());
    ORV_DeleteImage();
    EXPECT_STREQ(ORV_GetLastError(), "");
}

// The reads have different answers for "no image": -1 for a packed colour, 0 for a single channel.
TEST_F(ImageLifecycle, CallsWithoutAnImageDoNothing) {
    std::vector<std::uint8_t> buffer(64, 0xAB);
    ORV_Clear(1, 2, 3, 4);
    ORV_LoadRGBA32(buffer.data(), 16, 1);
    ORV_GetRGBA32(buffer.data(), 16);
    ORV_SaveMask(buffer.data(), 12);
    ORV_InvertMask();
    ORV_SaveUndoBuffer();
    ORV_Undo();
    ORV_Redo();
    EXPECT_EQ(ORV_GetColorAtSurface(0, 0), -1);
    EXPECT_EQ(ORV_GetRed64(0, 0), 0);
    EXPECT_EQ(ORV_CanUndo(), 0);
    EXPECT_EQ(buffer[0], 0xAB);
}

TEST_F(ImageLifecycle, FailedAllocationRecordsTheCallsTextAndLeavesAConsistentState) {
    // n picks which allocation inside ORV_CreateImage fails, and 0 switches the failing off again.
    // Each of the ten must record the same text, so the creation makes at least ten allocations.
    for (int n = 1; n <= 10; ++n) {
        api::ResetEngineForTests();
        kit::FailAllocationAfter(n);
        ORV_CreateImage(nullptr, 64, 64, 16, 0);
        kit::FailAllocationAfter(0);
        EXPECT_STREQ(ORV_GetLastError(), "CreateImage Excpt") << n;
        // Whatever was made, the engine still answers safely and can start again.
        ORV_CreateLayer(1, 64, 64);
        ORV_SetLayer(1);
        ORV_Clear(1, 2, 3, 255);
        ORV_SaveUndoBuffer();
        ORV_DeleteImage();
        ORV_CreateImage(nullptr, 64, 64, 16, 0);
        EXPECT_TRUE(state().mask.MaskPlane.present());
    }
    api::ResetEngineForTests();
    MakeImage(8, 8);
    kit::FailAllocationAfter(1);
    ORV_NewSize(nullptr, 16, 16, 16, 0);
    EXPECT_STREQ(ORV_GetLastError(), "NewSize Excpt");
}

// No tool is larger than 1000 pixels, so neither are the tool buffers nor the variation
// tables sized from them (an unbounded size once built two 2 GiB tables that outlived the image).
TEST_F(ImageLifecycle, ToolBufferSizeIsHeldToTheLargestTool) {
    const struct {
        int given, kept;
    } cases[] = {{INT32_MAX, 1000}, {1001, 1000}, {1000, 1000}, {7, 7}, {0, 0}, {-3, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        ORV_CreateImage(nullptr, 8, 8, c.given, 0);
        EXPECT_EQ(state().ToolBufferSize, c.kept);
        EXPECT_EQ(state().ToolBufferRowLength, c.kept * 4);
        EXPECT_EQ(state().tip.TipPlane.size(), static_cast<std::size_t>(c.kept) * c.kept);
        // Both tables hold three entries for each pixel of the kept size: 7 gives 21, and
        // INT32_MAX is held to 1000 and gives 3000.
        ORV_SetPixLumVary(1);
        ORV_SetPixColorVary(1);
        EXPECT_EQ(state().tool.LumVaryTable.data.size(), static_cast<std::size_t>(c.kept) * 3);
        EXPECT_EQ(state().tool.ColorVaryTable.data.size(), static_cast<std::size_t>(c.kept) * 3);
        ORV_NewSize(nullptr, 8, 8, c.given, 0);
        EXPECT_EQ(state().ToolBufferSize, c.kept);
        EXPECT_STREQ(ORV_GetLastError(), "");
        ORV_DeleteImage();
    }
    // The largest tool paints.
    MakeImage(8, 8, 1, INT32_MAX);
    // The tool of 1000 fits because the requested INT32_MAX was held to 1000. Its dab is far
    // larger than the 8 x 8 image, so most of it falls outside.
    ORV_SetSize(1000);
    ORV_SetTool(1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0);
    ORV_SetAlpha(100);
    ORV_SetDensity(256);
    ORV_SetColor(255, 0, 0);
    ORV_DrawDabGrit(4, 4);
    EXPECT_EQ(ORV_GetColorAtSurface(4, 4), 0xFF0000);
}

// A creation whose tool buffers could not all be made keeps no tool buffer size: no tool fits,
// and no variation table is sized from a size that was never allocated.
TEST_F(ImageLifecycle, FailedToolBuffersLeaveNoToolBufferSize) {
    for (int n = 1; n <= 7; ++n) {  // the five grit maps, the tip plane, the blend buffer
        SCOPED_TRACE(n);
        api::ResetEngineForTests();
        kit::FailAllocationAfter(n);
        ORV_CreateImage(nullptr, 8, 8, 40, 0);
        kit::FailAllocationAfter(0);
        EXPECT_STREQ(ORV_GetLastError(), "CreateImage Excpt");
        // The size must be 0 even when only the seventh allocation fails and the earlier buffers
        // were made; the variation table is then 0 x 3 entries long.
        EXPECT_EQ(state().ToolBufferSize, 0);
        ORV_SetPixColorVary(1);
        EXPECT_EQ(state().tool.ColorVaryTable.data.size(), 0u);
    }
}

TEST_F(ImageLifecycle, LastErrorKeeps511CharactersAndIsCutThere) {
    const std::string longText(600, 'x');
    ORV_SetLastError(longText.c_str());
    // The field takes 511 characters plus the terminator at index 511, so 600 are cut without
    // overrunning it.
    EXPECT_EQ(std::string(ORV_GetLastError()), longText.substr(0, 511));
    EXPECT_EQ(state().LastError[511], '\0');
    ORV_SetLastError("short");
    EXPECT_STREQ(ORV_GetLastError(), "short");
    // "short" ends at index 5. Index 6 held an 'x' from the long text, so a zero there proves that
    // more than the terminator was written.
    EXPECT_EQ(state().LastError[6], '\0') << "the rest of the field is cleared";
    ORV_SetLastError(nullptr);
    EXPECT_STREQ(ORV_GetLastError(), "");
}

}  // namespace
}  // namespace orv::test
