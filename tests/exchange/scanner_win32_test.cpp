// Scanning on Windows through the TWAIN library, loaded at run time and bound by ordinal: the
// test library (tests/exchange/win32) in a folder the test adds to the DLL search path.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

namespace orv::test {
namespace {

// The DLL search folder belongs to the whole process, so each test sets it before its first engine
// call and TearDown restores the default search order.
class ScannerWindows : public EngineTest {
  protected:
    void TearDown() override {
        SetDllDirectoryA(nullptr);
        EngineTest::TearDown();
    }
    static void UseTestLibrary() { SetDllDirectoryA(ORV_TEST_SCANNER_FOLDER); }
    // Gives -1 when the export is not found, so a count of 0 also shows the library is loaded. The
    // library never resets its count, so exact values need a fresh load.
    static int Releases() {
        const auto get = reinterpret_cast<int (*)()>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("EZTW32.dll"), "TestScannerReleases")));
        return get != nullptr ? get() : -1;
    }
    ScratchDir empty_;
};

TEST_F(ScannerWindows, WithoutTheLibraryThereIsNoScannerUntilItIsThere) {
    SetDllDirectoryA(empty_.Folder().c_str());
    EXPECT_EQ(ORV_IsTwain(), 0);
    EXPECT_EQ(ORV_TwainSelectSource(), 0);
    EXPECT_EQ(ORV_TwainAcquire(), 0);
    UseTestLibrary();
    EXPECT_EQ(ORV_IsTwain(), 1) << "a failed load is tried again";
}

TEST_F(ScannerWindows, TheAcquiredPageBecomesTheStagingPictureAndIsReleased) {
    UseTestLibrary();
    ASSERT_EQ(ORV_IsTwain(), 1);
    EXPECT_EQ(ORV_TwainSelectSource(), 1);
    ASSERT_EQ(ORV_TwainAcquire(), 1);
    EXPECT_EQ(Releases(), 1);
    ASSERT_EQ(ORV_GetNewRGBAWidth(), 3);
    ASSERT_EQ(ORV_GetNewRGBAHeight(), 2);
    // The bitmap stores its bottom row first, as B, G, R padded from 9 to 12 bytes. Its last
    // top-row pixel, stored 128, 64, 32, must read 32, 64, 128 with alpha 255.
    const std::vector<std::uint8_t> expected = {255, 255, 255, 255, 0, 0,   0, 255, 32, 64, 128, 255,
                                                255, 0,   0,   255, 0, 255, 0, 255, 0,  0,  255, 255};
    const auto& p = state().NewRGBA.pixels;
    EXPECT_EQ(std::vector<std::uint8_t>(p.data(), p.data() + p.size()), expected) << "top row first, RGBA";
}

TEST_F(ScannerWindows, AnUnavailableOrCancelledScanGivesNothing) {
    UseTestLibrary();
    {
        ScopedEnv setting("ORV_TEST_SCANNER", "unavailable");
        EXPECT_EQ(ORV_IsTwain(), 0);
        // Under this setting the library's own select and acquire entries would still succeed, so
        // both zeros depend on the engine heeding the availability answer.
        EXPECT_EQ(ORV_TwainSelectSource(), 0);
        EXPECT_EQ(ORV_TwainAcquire(), 0);
    }
    ScopedEnv setting("ORV_TEST_SCANNER", "cancel");
    EXPECT_EQ(ORV_IsTwain(), 1);
    EXPECT_EQ(ORV_TwainSelectSource(), 0);
    EXPECT_EQ(ORV_TwainAcquire(), 0);
    // A cancelled acquire hands back a null handle, so there is no page to release.
    EXPECT_EQ(Releases(), 0);
    EXPECT_EQ(ORV_GetNewRGBAWidth(), 0);
}

}  // namespace
}  // namespace orv::test
