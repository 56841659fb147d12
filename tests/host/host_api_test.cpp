// Drives the shared library through the public header only, as a host would.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "orvcore.h"

namespace {

TEST(HostApi, PaintsLoadsReadsAndUndoesThroughTheSharedLibrary) {
    ORV_CreateImage(nullptr, 32, 16, 16, 0);
    ASSERT_EQ(ORV_CreateLayer(1, 32, 16), 1);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    // Levels and budget come before the first save, which needs them to record an entry.
    ORV_SetUndoLevels(4);
    ORV_SetUndoMB(8);
    std::vector<uint8_t> picture(32 * 16 * 4, 200), back(picture.size());
    EXPECT_EQ(ORV_LoadRGBA32(picture.data(), 32 * 4, 1), 16);
    ORV_SaveUndoBuffer();
    ORV_GetRGBA32(back.data(), 32 * 4);
    // The 8-bit values are held as 16-bit ones and must come back unchanged.
    EXPECT_EQ(back, picture);
    ORV_Undo();
    // The entry holds the layer as it was before the load, still transparent.
    EXPECT_EQ(ORV_GetAlpha64(0, 0), 0);
    ORV_Redo();
    // An 8-bit value sits in the high byte: 200 becomes 51200.
    EXPECT_EQ(ORV_GetAlpha64(0, 0), 200 << 8);
    ORV_DeleteImage();
    EXPECT_EQ(ORV_GetLayerCount(), 0);
}

// Passes layer numbers below zero and from 64 up, then null buffers. The refused CreateLayer
// leaves the image without a layer, so the calls that work on the current layer have none to act
// on either. The last two checks show that no call made a layer on the way.
TEST(HostApi, BadArgumentsDoNothing) {
    ORV_CreateImage(nullptr, 8, 8, 16, 0);
    EXPECT_EQ(ORV_CreateLayer(100, 8, 8), 0);
    ORV_SetLayer(-3);
    ORV_SetLayer(64);
    ORV_DeleteLayer(-1);
    ORV_SetLayerOptions(70, 1, 0, 100, "Normal");
    ORV_SetLayerAlpha(-1, 0);
    ORV_InvertAlpha(99);
    ORV_NormalizeLayerAlpha(64);
    ORV_LoadRGBA32(nullptr, 0, 1);
    ORV_GetRGBA32Layer(nullptr, 0, 1);
    ORV_SaveMask(nullptr, 0);
    ORV_LoadMask(nullptr, 0, 8, 8);
    ORV_InvertAlpha_RGBA32(nullptr);
    ORV_Clear(1, 2, 3, 4);  // no current layer
    EXPECT_EQ(ORV_GetColorAtSurface(0, 0), -1);
    EXPECT_EQ(ORV_GetLayerCount(), 0);
    ORV_DeleteImage();
}

}  // namespace
