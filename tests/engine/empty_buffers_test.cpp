// Zero-area images and an empty tool buffer. Planes and buffers of no pixels have no array,
// and no copy or fill may be handed that null pointer, even for no bytes: the sanitizer build
// ends the host on one. The two sequences that once did, then every export that walks the
// image, a layer or the tool buffer, on images of 0 x 10, 10 x 0 and 0 x 0 pixels.
#include <cstdint>
#include <functional>
#include <vector>

#include "support/engine_fixture.h"
#include "support/picture_files.h"
#include "support/sample_files.h"

namespace orv::test {
namespace {

using EmptyBuffers = EngineTest;

// A tool buffer size of 0 makes a tip plane of 0 x 0 entries, so the dab has nothing to lay down.
// The layer is first cleared to a known colour, which lets the last check tell an untouched pixel
// from a painted one.
TEST_F(EmptyBuffers, AnEmptyToolBufferBuildsNoTipAndPaintsNothing) {
    MakeImage(64, 64, 1, 0);
    ORV_Clear(1, 2, 3, 255);
    ORV_SetSize(0);
    ORV_SetTool(1.0f, 2, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, 0);
    ORV_SetAlpha(100);
    ORV_SetDensity(256);
    ORV_DrawDabGrit(10, 10);
    EXPECT_EQ(state().tip.TipPlane.size(), 0u);
    // The colour reads back packed with red highest: red 1, green 2 and blue 3 give 0x010203, just
    // what ORV_Clear left.
    EXPECT_EQ(ORV_GetColorAtSurface(10, 10), 0x010203);
}

// The layer has ten rows of no width, so a copy that goes row by row would still take ten steps of
// zero bytes. Row lengths of 0 and 8 are both tried, and the 0xAB filling shows up a stray write.
TEST_F(EmptyBuffers, AZeroAreaLayerCopiesNothingIntoTheHostBuffer) {
    ORV_CreateImage(nullptr, 0, 10, 100, 0);
    ASSERT_EQ(ORV_CreateLayer(1, 0, 10), 1);
    std::vector<std::uint8_t> buffer(16, 0xAB);
    ORV_GetRGBA64Layer(buffer.data(), 0, 1);
    ORV_GetRGBA64Layer(buffer.data(), 8, 1);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(16, 0xAB));
}

TEST_F(EmptyBuffers, EveryExportOnAZeroAreaImageIsHarmless) {
    const std::string picture = WriteTempFile("empty_area.png", MakeSampleFiles()[2].bytes);
    const std::string out = WriteTempFile("empty_area_out.png", {});
    // host must come through unchanged and is compared after each entry. The compressed layer goes
    // into block, which is not compared, because a compressed form may hold bytes of its own even
    // for no pixels.
    std::vector<std::uint8_t> host(256, 0x5A), block(256);
    std::uint8_t* b = host.data();
    // Each entry gets a fresh image, so calls that build on one another share a lambda and keep
    // their order there. The captures are references: host and block carry over from entry to
    // entry.
    const std::vector<std::function<void()>> calls = {
        [&] { ORV_InvertAlpha_RGBA32(b); },
        [&] { ORV_Load(b, 0, 4, 4); },
        [&] { ORV_LoadRGBA32Layer(b, 0, 1, 4, 4, 1); },
        [&] { ORV_LoadRGBA32(b, 0, 1); },
        [&] { ORV_LoadRGB24(b, 0); },
        [&] { ORV_GetRGBA64Layer(b, 0, 1); },
        [&] { ORV_GetRGBA32Layer(b, 0, 1); },
        [&] { ORV_GetRGB24(b, 0); },
        [&] {
            // The loader is given the length the compressor returned, so the empty layer makes a
            // round trip at the size it really took.
            const int32_t n = ORV_GetRGBA32LayerCompressed(block.data(), 0, 256, 1);
            ORV_LoadRGBA32LayerCompressed(block.data(), 0, n, 1);
        },
        [&] { ORV_ClearRGBA64(b, 0, 1, 2, 3, 4); },
        [&] { ORV_ClearRGBA32(b, 0, 1, 2, 3, 4); },
        [&] { ORV_GetRGBA32FromRGBA64(b, 0, b, 0); },
        [&] { ORV_GetRGB24FromRGBA64(b, 0, b, 0); },
        [&] { ORV_Clear(1, 2, 3, 4); },
        [&] { ORV_SetLayerAlpha(1, 7); },
        [&] { ORV_NormalizeLayerAlpha(1); },
        [&] { ORV_InvertAlpha(1); },
        [&] { ORV_SetColorAlpha(1, 2, 3); },
        [&] { ORV_MergeLayer(1, 2); },
        [&] { ORV_MergeLayerInto(1, reinterpret_cast<uint16_t*>(b)); },
        [&] {
            // The view has 4 x 4 pixels although the image has none, and 12 bytes hold one row of
            // 4 pixels at 3 bytes each. The check on host therefore also demands that no
            // background is drawn into the view.
            ORV_SetViewSize(4, 4);
            ORV_Render(b, 12, 0, 0, 4, 4);
        },
        [&] { ORV_CreateTexture(1); },
        [&] {
            ORV_SetSize(0);
            ORV_SetTool(1.0f, 2, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, picture.c_str(), picture.c_str(), 0);
            ORV_DrawDabGrit(0, 0);
        },
        [&] {
            ORV_CreatePaintLayer(100, "Normal");
            ORV_BlurPaintLayerAlpha();
            ORV_MergePaintLayer(1);
            ORV_ClearPaintLayer();
        },
        [&] { ORV_DoCopyBlendBuffer(0, 0, reinterpret_cast<const uint16_t*>(b), 10, 0); },
        [&] {
            ORV_SetBlendStrength(100);
            ORV_CopyBlendBufferSurface(0, 0, 10, 0);
            ORV_CopyBlendBufferUnderLayer(0, 0, 10);
            ORV_FilterBlendBuffer(290, 0);
        },
        [&] {
            ORV_SetSize(0);
            ORV_FillImageBrush(1, 2, 3);
            ORV_SizeImageBrush();
            ORV_CopyToImageBrush();
            ORV_CopyFromImageBrush(0);
            ORV_SaveImageBrush(out.c_str());
        },
        [&] {
            ORV_SaveUndoBackBuffer(1);
            ORV_SaveUndoBuffer();
            ORV_Undo();
            ORV_Redo();
            ORV_ClearUndo();
        },
        [&] {
            ORV_ClearMask(1, 2, 3);
            ORV_InvertMask();
            ORV_SaveMask(b, 0);
            ORV_LoadMask(b, 0, 4, 4);
            ORV_CreateImageFromMask();
            ORV_CreateAlphaFromMask();
            ORV_CreateMaskFromImage();
            ORV_CreateMaskFromAlpha();
            ORV_CreateMaskFromDiff_RGBA32(b, b, 1);
            ORV_CreateMaskFromRGBAImageColorRange(b, 1, 2, 3, 50, 0);
            ORV_ApplyMaskToAlpha_RGBA32(b);
            ORV_ClearMasked(1, 2, 3, 4);
            ORV_ClearMaskedAlpha(1, 2, 3, 4);
        },
        [&] {
            ORV_IPLMaskRectangle(0, 0, 3, 3, 50);
            ORV_IPLMaskEllipse(0, 0, 3, 3, 50);
            ORV_IPLMaskWand(0, 0, 10, 50, "Non-Contiguous");
        },
        [&] {
            // The source and destination buffers are allocated before anything loads or reads
            // them, so the later steps work on buffers made for no pixels.
            ORV_IPLAllocSrcBuffer32();
            ORV_IPLAllocDstBuffer32();
            ORV_IPLAllocSrcBuffer24();
            ORV_IPLAllocDstBuffer24();
            ORV_IPLSetSrcBuffer32(b);
            ORV_IPLUpdateSrcBuffer32();
            ORV_IPLPan(1, 1, 2, 0, 0, 0, 0);
            ORV_WarpPointToPoint(0, 0, 1, 1);
        },
        [&] {
            ORV_IPLResize(5, 5, "Bicubic");
            ORV_IPLCrop(0, 0, 1, 1);
            ORV_IPLRotateLeft();
            ORV_IPLRotateRight();
            ORV_IPLFlipHorizontal();
            ORV_IPLFlipVertical();
        },
        [&] {
            ORV_IPLFloodFill(1, 2, 3, 0, 0, 10, "Replace");
            ORV_SetAlphaFromRGBAImageColor(b, 1, 2, 3);
            ORV_IPLRectangle(1, 2, 3, 0, 0, 3, 3, 100);
            ORV_IPLEllipse(1, 2, 3, 0, 0, 3, 3, 100);
            ORV_IPLText(1, 2, 3, 0, 0, "A", nullptr, 0, 0, 12);
            ORV_IPLGradient(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 0, 0, 3, 3, "Linear");
        },
        [&] {
            ORV_ReadFromFile(picture.c_str());
            ORV_SetInNewRGBA();
        },
    };
    // 0 x 10 has rows without width, 10 x 0 has width without rows, and 0 x 0 has neither, so a
    // guard on one side alone is not enough.
    for (const auto& [width, height] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{0, 0}}) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // The index counts from 0: "call 20" is the entry with ORV_Render.
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", call " + std::to_string(i));
            // The image is made anew for every entry because some of them resize, crop or replace
            // it.
            ORV_CreateImage(nullptr, width, height, 16, 0);
            ORV_SetUndoLevels(5);
            // Two layers are needed because ORV_MergeLayer(1, 2) names both. Layer 1 is selected
            // afterwards, since a new image has no current slot.
            for (int layer = 1; layer <= 2; ++layer) {
                ASSERT_EQ(ORV_CreateLayer(layer, width, height), 1);
                ORV_SetLayerOptions(layer, 1, 0, 100, "Normal");
            }
            ORV_SetLayer(1);
            calls[i]();
            // host is not refilled between entries, so after a stray write the first failing trace
            // names the culprit and later ones only repeat it.
            EXPECT_EQ(host, std::vector<std::uint8_t>(256, 0x5A)) << "nothing is written for no pixels";
        }
    }
    std::remove(picture.c_str());
    std::remove(out.c_str());
}

}  // namespace
}  // namespace orv::test
