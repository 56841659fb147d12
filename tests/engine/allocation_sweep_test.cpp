// The allocation-failure sweep: every export that allocates runs once with its 1st allocation
// failing, once with its 2nd, and so on until it completes without reaching the failure. Each
// failure must end in the text the header documents for the call (or in nothing where the
// header says the call gives up silently), or the call's own "... Excpt" text, and afterwards
// a fresh 64 x 64 image must work.
// Leaks show in the sanitizer build, whose leak checker runs at the end of the test program.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "support/fresh_image.h"
#include "support/picture_files.h"
#include "support/sample_files.h"

namespace orv::test {
namespace {

// The one place this file arms the kit's allocation hook.
void FailNthAllocation(int n) { kit::FailAllocationAfter(n); }

// True when the call did not reach the failing allocation: the countdown is still running,
// so one of at most n further allocations of our own fails.
bool CountdownStillRunning(int n) {
    // The hook counts allocations down from n. If the call made fewer than n, the rest of the
    // count is used up here: armed at 5 with 3 made by the call, the second probe throws. If the
    // failure already struck inside the call, all n probes succeed.
    for (int i = 0; i < n; ++i) {
        try {
            // The probe is freed at once. When the allocation throws there is nothing to free.
            std::free(kit::AllocateBytes(1, 1));
        } catch (const std::bad_alloc&) {
            return true;
        }
    }
    return false;
}

// One row of the sweep. A row may call several exports in turn, and its texts then cover a failure
// in whichever of them the countdown reaches.
struct SweepCase {
    const char* name;
    std::function<void()> call;
    std::set<std::string> texts;  // "" where the call gives up silently
};

// The sample files are written once for the whole suite, as they are only read, while the engine's
// state is rebuilt by Scene before every attempt.
class AllocationSweep : public EngineTest {
  protected:
    static void SetUpTestSuite() {
        // The map leads from a sample's plain name to the path of its temporary copy, which is
        // what the exports are given.
        for (const auto& s : MakeSampleFiles()) files_[s.name] = WriteTempFile("sweep_" + s.name, s.bytes);
    }
    static void TearDownTestSuite() {
        for (const auto& [name, path] : files_) std::remove(path.c_str());
        // Output() writes the file again to learn its path, so this also works when no case has
        // run.
        std::remove(Output().c_str());
    }
    // Each call leaves an empty file and returns its path.
    static std::string Output() { return WriteTempFile("sweep_out.bin", {}); }
    // An unknown name throws instead of giving an empty path. The pointer belongs to the string in
    // files_ and lasts as long as that entry.
    static const char* File(const std::string& name) { return files_.at(name).c_str(); }
    static const char* Png() { return File("rgba.png"); }

    // An image with three layers, a tool, an image brush, a paint layer, a mask with a
    // selection, an undo entry and the staging picture: every export finds what it works on.
    void Scene() {
        // The reset comes first because the attempt before may have stopped halfway, and its
        // leftovers would change how many allocations the next one makes.
        api::ResetEngineForTests();
        ORV_CreateImage(nullptr, 40, 30, 24, 0);
        ORV_SetUndoLevels(10);
        ORV_SetUndoMB(64);
        for (int layer = 1; layer <= 3; ++layer) {
            ORV_CreateLayer(layer, 40, 30);
            ORV_SetLayerOptions(layer, 1, 0, 100, "Normal");
            ORV_SetLayer(layer);
            // The colours differ by layer, (40, 170, 90), (80, 140, 90) and (120, 110, 90), so
            // merging or rendering has distinct pictures to work on.
            ORV_Clear(40 * layer, 200 - 30 * layer, 90, 255);
        }
        // The loop leaves layer 3 current. From here on the scene works on layer 1, and the cases
        // start there too.
        ORV_SetLayer(1);
        ORV_SetSize(12);
        ORV_SetTool(1.0f, 3, 128, 200, 64, 0, 5, 0, 0, 0, 0, 0, 0, "", "", 0);
        ORV_SetAlpha(100);
        ORV_SetDensity(256);
        ORV_FillImageBrush(10, 20, 30);
        ORV_IPLMaskRectangle(4, 4, 20, 20, 50);
        // The dab changes the layer before the undo entry is saved.
        ORV_DrawDabGrit(10, 10);
        ORV_SaveUndoBuffer();
        ORV_ReadFromFile(Png());
        // Must stay last: an empty text after the swept call then means that the call itself was
        // silent, not that an older message was hidden or left over.
        ORV_SetLastError("");
    }

    // Raises n until the call completes with the failure still pending. A call with 3 allocations
    // fails at n = 1, 2 and 3, completes at n = 4, and is reported with n - 1 = 3.
    void Sweep(const SweepCase& c) {
        SCOPED_TRACE(c.name);
        for (int n = 1;; ++n) {
            // Ends the loop for a call that reaches the failure every time, for example one that
            // retries without end.
            ASSERT_LT(n, 200) << "the call never completed";
            Scene();
            // Armed after Scene, so the count covers the allocations of the call alone.
            FailNthAllocation(n);
            c.call();
            // Has to come straight after the call and before the hook is disarmed, because it
            // reads the answer from what is left of the countdown.
            const bool completed = CountdownStillRunning(n);
            // Disarms the hook, so that neither the checks below nor the next Scene runs into a
            // failure meant for the call.
            FailNthAllocation(0);
            if (completed) {
                std::printf("  %-34s %d allocations\n", c.name, n - 1);
                return;
            }
            // The text must match one of the row's entries exactly. Silence passes only where the
            // row lists the empty text.
            EXPECT_EQ(c.texts.count(ORV_GetLastError()), 1u)
                << "allocation " << n << " failed with the text \"" << ORV_GetLastError() << "\"";
            // The error text alone doesn't show that the state is still consistent, so a new image
            // has to work after each failure.
            ExpectAFreshImageWorks();
        }
    }

    static std::map<std::string, std::string> files_;
};
std::map<std::string, std::string> AllocationSweep::files_;

TEST_F(AllocationSweep, EveryAllocatingExportFailsCleanlyAtEachAllocation) {
    // Static, so the lambdas can use the buffers without capturing them. The block holds 40 x 30 x
    // 4 = 4800 bytes twice over plus 64, 9664 in all, as room for the compressed layer.
    static std::vector<std::uint8_t> block(40 * 30 * 4 * 2 + 64), rgb(40 * 30 * 3, 90), rgba(40 * 30 * 4, 90);
    // Taken once and copied into the lambdas that write, so that these cases share one output file
    // and overwrite it.
    const std::string out = Output();
    const SweepCase cases[] = {
        {"CreateImage",
         [] { ORV_CreateImage(nullptr, 50, 20, 30, 0); },
         {"CreateImage Excpt", "MakeRandArrayByte Excpt"}},
        {"NewSize", [] { ORV_NewSize(nullptr, 50, 20, 30, 0); }, {"NewSize Excpt", "MakeRandArrayByte Excpt"}},
        {"CreateLayer", [] { ORV_CreateLayer(7, 40, 30); }, {"CreateLayer Excpt"}},
        {"SetLayer into a texture layer",
         [] {
             // No export here is named CreateTexture, yet its text is the one accepted: the
             // texture is built within these calls and a failure is reported under the builder's
             // name.
             ORV_SetLayerOptions(2, 1, 0, 100, "Texturize3");
             ORV_SetLayer(2);
             ORV_SetLayer(1);
         },
         {"CreateTexture Excpt"}},
        {"CreateTexture", [] { ORV_CreateTexture(2); }, {"CreateTexture Excpt"}},
        {"SetPixColorVary", [] { ORV_SetPixColorVary(5); }, {"MakeRandArrayByte Excpt"}},
        {"SetPixLumVary", [] { ORV_SetPixLumVary(5); }, {"MakeRandArrayByte Excpt"}},
        {"SetTool with pictures",
         [] { ORV_SetTool(1.0f, 3, 128, 200, 64, 0, 5, 0, 0, 0, 0, 0, 0, Png(), File("rgba.tif"), 50); },
         {"SetTool Excpt", ""}},
        {"GetRGBA32LayerCompressed",
         [] { ORV_GetRGBA32LayerCompressed(block.data(), 0, static_cast<int32_t>(block.size()), 2); },
         {"GetRGBA32Layer Excpt"}},
        {"LoadRGBA32LayerCompressed",
         [] {
             // The compressed bytes are produced inside the case, so the sweep passes through both
             // directions. When compressing fails, the load still runs with whatever length was
             // returned, which is why both texts are accepted.
             const int32_t n = ORV_GetRGBA32LayerCompressed(block.data(), 0, static_cast<int32_t>(block.size()), 2);
             ORV_LoadRGBA32LayerCompressed(block.data(), 0, n, 3);
         },
         {"GetRGBA32Layer Excpt", "LoadRGBA32LayerCompressed Excpt"}},
        {"DrawDabGrit", [] { ORV_DrawDabGrit(12, 12); }, {"DrawDabGrit Excpt"}},
        {"CreatePaintLayer", [] { ORV_CreatePaintLayer(80, "Multiply"); }, {"", "CreatePaintLayer Excpt"}},
        {"BlurPaintLayerAlpha",
         [] {
             // A failure in one of these calls doesn't stop those after it. The blur may therefore
             // meet a paint layer that could not be created, and the text of that earlier call is
             // accepted as well.
             ORV_CreatePaintLayer(100, "Normal");
             ORV_DrawDabGrit(12, 12);
             ORV_BlurPaintLayerAlpha();
         },
         {"", "BlurPaintLayerAlpha Excpt", "CreatePaintLayer Excpt"}},
        {"MergePaintLayer",
         [] {
             // The paint layer is made anew inside the sweep, so its own allocations are failed
             // before those of the merge.
             ORV_CreatePaintLayer(100, "Normal");
             ORV_MergePaintLayer(1);
         },
         {"", "MergePaintLayer Excpt", "CreatePaintLayer Excpt"}},
        {"SizeImageBrush",
         [] {
             // The scene filled the brush at size 12, so asking for 20 gives the call a real
             // change of size to carry out.
             ORV_SetSize(20);
             ORV_SizeImageBrush();
         },
         {"SizeImageBrush Excpt"}},
        {"FillImageBrush", [] { ORV_FillImageBrush(1, 2, 3); }, {"FillImageBrush Excpt"}},
        {"ColorImageBrush", [] { ORV_ColorImageBrush(1, 2, 3); }, {"ColorImageBrush Excpt"}},
        {"CopyToImageBrush", [] { ORV_CopyToImageBrush(); }, {"CopyToImageBrush Excpt"}},
        {"CopyFromImageBrush",
         [] { ORV_CopyFromImageBrush(30); },
         {"CopyFromImageBrush Excpt", "SizeImageBrush Excpt"}},
        {"LoadImageBrush", [] { ORV_LoadImageBrush(File("indexed.gif")); }, {"LoadImageBrush Excpt"}},
        {"SaveImageBrush", [out] { ORV_SaveImageBrush(out.c_str()); }, {"SaveImageBrush Excpt"}},
        {"SaveUndoBuffer",
         [] {
             // Repaints the layer first, so that there is a new picture to save beside the entry
             // that the scene left.
             ORV_Clear(9, 9, 9, 255);
             ORV_SaveUndoBuffer();
         },
         {"", "SaveUndo no rgba"}},
        {"ClearUndo", [] { ORV_ClearUndo(); }, {"ClearUndo Excpt"}},
        {"Undo and Redo",
         [] {
             // Undo works on the entry saved by the scene, and Redo needs the step that Undo took
             // back. Their order therefore matters, and either may meet the failure.
             ORV_Undo();
             ORV_Redo();
         },
         {"Undo Excpt", "Redo Excpt"}},
        {"IPLAllocSrcBuffer32", [] { ORV_IPLAllocSrcBuffer32(); }, {"IPLAllocSrcBuffer32 Excpt"}},
        {"IPLAllocDstBuffer32", [] { ORV_IPLAllocDstBuffer32(); }, {"IPLAllocDstBuffer32 Excpt"}},
        {"IPLAllocSrcBuffer24", [] { ORV_IPLAllocSrcBuffer24(); }, {"IPLAllocSrcBuffer24 Excpt"}},
        {"IPLAllocDstBuffer24", [] { ORV_IPLAllocDstBuffer24(); }, {"IPLAllocDstBuffer24 Excpt"}},
        {"IPLResize", [] { ORV_IPLResize(33, 21, "Lanczos3"); }, {"IPLResize Excpt"}},
        {"IPLCrop", [] { ORV_IPLCrop(3, 4, 30, 25); }, {"IPLCrop Excpt"}},
        {"IPLRotateLeft", [] { ORV_IPLRotateLeft(); }, {"IPLRotateLeft Excpt"}},
        {"IPLRotateRight", [] { ORV_IPLRotateRight(); }, {"IPLRotateRight Excpt"}},
        {"IPLFlipHorizontal", [] { ORV_IPLFlipHorizontal(); }, {"IPLFlipHorizontal Excpt"}},
        {"IPLFlipVertical", [] { ORV_IPLFlipVertical(); }, {"IPLVlipVertical Excpt"}},
        {"IPLPan",
         [] {
             // Pan works between the source and the destination buffer, so both are allocated
             // first. These allocations belong to the sweep too: a failure in one of them leaves
             // Pan to run without that buffer, and the buffer's own text is accepted.
             ORV_IPLAllocSrcBuffer32();
             ORV_IPLAllocDstBuffer32();
             ORV_IPLPan(5, -3, 2, 0, 0, 0, 0);
         },
         {"IPLAllocSrcBuffer32 Excpt", "IPLAllocDstBuffer32 Excpt", "IPLPan Excpt"}},
        {"WarpPointToPoint",
         [] {
             // As with the pan, both buffers come first. The warp moves the point (10, 10) to (14,
             // 12), so it has a real displacement to compute.
             ORV_IPLAllocSrcBuffer32();
             ORV_IPLAllocDstBuffer32();
             ORV_WarpPointToPoint(10, 10, 14, 12);
         },
         {"IPLAllocSrcBuffer32 Excpt", "IPLAllocDstBuffer32 Excpt", "WarpPointToPoint Excpt"}},
        {"IPLFloodFill",
         [] { ORV_IPLFloodFill(200, 0, 0, 5, 5, 10, "Flood"); },
         {"IPLAllocSrcBuffer32 Excpt", "IPLFloodFill Excpt"}},
        {"IPLRectangle",
         [] { ORV_IPLRectangle(1, 2, 3, 2, 2, 30, 20, 70); },
         {"IPLAllocSrcBuffer32 Excpt", "IPLRectangle Excpt"}},
        {"IPLEllipse",
         [] { ORV_IPLEllipse(1, 2, 3, 2, 2, 30, 20, 70); },
         {"IPLAllocSrcBuffer32 Excpt", "IPLEllipse Excpt"}},
        {"IPLText",
         [] { ORV_IPLText(1, 2, 3, 2, 2, "Ab\nc", "DejaVu Sans", 0, 0, 14); },
         {"IPLAllocSrcBuffer32 Excpt", "IPLText Excpt"}},
        {"IPLGradient",
         [] { ORV_IPLGradient(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3, 0, 0, 30, 20, "Radial"); },
         {"IPLAllocSrcBuffer32 Excpt", "IPLGradient Excpt"}},
        {"IPLMaskRectangle", [] { ORV_IPLMaskRectangle(1, 1, 9, 9, 30); }, {"IPLMaskRectangle Excpt"}},
        {"IPLMaskEllipse", [] { ORV_IPLMaskEllipse(1, 1, 19, 9, 30); }, {"IPLMaskEllipse Excpt"}},
        {"IPLMaskWand",
         [] { ORV_IPLMaskWand(5, 5, 20, 50, "Contiguous"); },
         {"IPLMaskWand Excpt", "IPLAllocSrcBuffer32 Excpt"}},
        {"ClearMaskedAlpha",
         [] {
             // The scene leaves layer 1 current, so layer 2 has to be chosen first. The source
             // buffer's text is the only one accepted.
             ORV_SetLayer(2);
             ORV_ClearMaskedAlpha(1, 2, 3, 4);
         },
         {"IPLAllocSrcBuffer32 Excpt"}},
        {"ReadFromFile", [] { ORV_ReadFromFile(File("baseline.jpg")); }, {"ReadFromFile Excpt", "CreateNewRGBA Excpt"}},
        {"ReadFromFileRGB24",
         [] { ORV_ReadFromFileRGB24(rgb.data(), 40, 30, File("rgba.tif")); },
         {"ReadFromFileRGB24 Excpt"}},
        {"ReadFromFileRGBA32",
         [] { ORV_ReadFromFileRGBA32(rgba.data(), 40, 30, Png()); },
         {"ReadFromFileRGBA32 Excpt"}},
        {"GetDPIFromFile", [] { ORV_GetDPIFromFile(File("baseline.jpg")); }, {"", "GetDPIFromFile Excpt"}},
        {"SetInNewRGBA", [] { ORV_SetInNewRGBA(); }, {"SetInNewRGBA Excpt"}},
        {"WriteToFileRGB24 (every format)",
         [out] {
             // One countdown runs through all seven formats, so a writer late in the list is
             // reached only after those before it have succeeded. A failure in one format doesn't
             // keep the rest from being written.
             for (const char* ext : {".bmp", ".png", ".gif", ".jpg", ".pcx", ".psd", ".emf"})
                 ORV_WriteToFileRGB24(rgb.data(), 40, 30, out.c_str(), ext, 96);
         },
         {"", "WriteToFileRGB24 Excpt"}},  // the GIF index picture's failure is silent
        {"WriteToFileRGBA32 (every format)",
         [out] {
             // The three formats share one countdown and one path here too. No silent failure is
             // accepted in this row.
             for (const char* ext : {".png", ".tga", ".tif"})
                 ORV_WriteToFileRGBA32(rgba.data(), 40, 30, out.c_str(), ext, 96);
         },
         {"WriteToFileRGBA32 Excpt"}},
        {"MakeThumbnail", [out] { ORV_MakeThumbnail(File("baseline.jpg"), out.c_str()); }, {"MakeThumbnails Excpt"}},
        {"MakeWebPic", [out] { ORV_MakeWebPic(Png(), out.c_str(), 20, 20); }, {"MakeWebPic Excpt"}},
        {"MergeLayer and Render",
         [] {
             // Three bytes per pixel: 40 x 3 = 120 bytes a row, 30 rows, 3600 bytes. The view size
             // and the arguments of Render have to agree with this, or it would write outside the
             // buffer.
             static std::vector<std::uint8_t> view(40 * 30 * 3);
             ORV_MergeLayer(2, 3);
             ORV_SetViewSize(40, 30);
             ORV_Render(view.data(), 40 * 3, 0, 0, 40, 30);
         },
         {"MergeLayer Excpt", "Render Excpt"}},
    };
    // A failed ASSERT inside Sweep returns from Sweep only, so a case that never completes doesn't
    // stop the ones after it.
    for (const SweepCase& c : cases) Sweep(c);
}

}  // namespace
}  // namespace orv::test
