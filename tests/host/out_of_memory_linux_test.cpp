// Out of memory for real: the allocation-heavy exports run in a child process whose address
// space is limited (as under a host's memory limit or strict overcommit), so that the system
// allocator itself refuses. Each refusal must leave its text and the data as it was, and the
// library must work afterwards. Not in the sanitizer build: AddressSanitizer reserves far more
// address space than any such limit leaves.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "orvcore.h"
#include "support/fresh_image.h"

#if defined(__SANITIZE_ADDRESS__)
#  define ORV_UNDER_ASAN 1
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer)
#    define ORV_UNDER_ASAN 1
#  endif
#endif

namespace {

constexpr int kSide = 10000;

std::size_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Runs body in a child whose address space may grow by budgetMB beyond what it uses at the
// start; the child's test failures fail the test.
void WithAddressSpaceBudget(std::size_t budgetMB, const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{AddressSpaceInUse() + (budgetMB << 20), RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's failures above";
}

void ExpectText(const char* text) { EXPECT_STREQ(ORV_GetLastError(), text); }

class OutOfMemory : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef ORV_UNDER_ASAN
        GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
    }
    static void TearDownTestSuite() {
        if (!big_.empty()) std::remove(big_.c_str());
    }
    // A 10000 x 10000 picture of a few hundred kilobytes, written before any limit.
    static std::string BigPicture() {
        if (big_.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            big_ = std::string(tmp != nullptr ? tmp : "/tmp") + "/orv_oom_" + std::to_string(getpid()) + ".png";
            std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kSide) * kSide * 3, 0x40);
            EXPECT_EQ(ORV_WriteToFileRGB24(rgb.data(), kSide, kSide, big_.c_str(), ".png", 0), 1);
        }
        return big_;
    }
    static std::string big_;
};
std::string OutOfMemory::big_;

// 10000 x 10000 needs about 1.2 GB for the mask and the undo back buffer.
TEST_F(OutOfMemory, AnImageThatDoesNotFitIsRefusedAndASmallOneWorksAfterwards) {
    WithAddressSpaceBudget(900, [] {
        ORV_CreateImage(nullptr, kSide, kSide, 64, 0);
        ExpectText("CreateImage Excpt");
        orv::test::ExpectAFreshImageWorks();
    });
}

// The image fits with one 800 MB layer; everything that needs another large block is refused,
// the layer keeps its pixels, and once the image is gone the same calls succeed.
TEST_F(OutOfMemory, CallsThatNeedAnotherLargeBlockAreRefusedAndLeaveTheLayerAsItWas) {
    const std::string big = BigPicture();
    WithAddressSpaceBudget(2100, [&big] {
        const std::string thumbnail = big + ".thumb.bmp";
        ORV_CreateImage(nullptr, kSide, kSide, 64, 0);
        ExpectText("");
        ASSERT_EQ(ORV_CreateLayer(1, kSide, kSide), 1);
        // Visible, so that the geometry calls walk it and need a new plane for it.
        ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
        ORV_SetLayer(1);
        ORV_Clear(10, 20, 30, 255);
        const auto layerKept = [] {
            EXPECT_EQ(ORV_GetLayerCount(), 1);
            EXPECT_EQ(ORV_GetColorAtSurface(kSide - 1, kSide - 1), 0x0A141E);
            EXPECT_EQ(ORV_GetColorAtSurface(0, 0), 0x0A141E);
        };
        const struct {
            const char* what;
            std::function<void()> call;
            const char* text;
        } refusals[] = {
            {"a second layer", [] { EXPECT_EQ(ORV_CreateLayer(2, kSide, kSide), 0); }, "CreateLayer Excpt"},
            {"an undo entry",
             [] {
                 ORV_SetUndoLevels(5);
                 ORV_SetUndoMB(100000);
                 ORV_SaveUndoBuffer();
                 EXPECT_EQ(ORV_CanUndo(), 0);
             },
             "SaveUndo no rgba"},
            {"a resize", [] { ORV_IPLResize(9000, 9000, "Bilinear"); }, "IPLResize Excpt"},
            {"a quarter turn", [] { ORV_IPLRotateLeft(); }, "IPLRotateLeft Excpt"},
            {"a flood fill", [] { ORV_IPLFloodFill(255, 0, 0, 5, 5, 0, "Flood"); }, "IPLAllocSrcBuffer32 Excpt"},
            {"a file read", [&big] { EXPECT_EQ(ORV_ReadFromFile(big.c_str()), 0); }, "ReadFromFile Excpt"},
            {"a thumbnail", [&] { ORV_MakeThumbnail(big.c_str(), thumbnail.c_str()); }, "MakeThumbnails Excpt"},
        };
        for (const auto& r : refusals) {
            SCOPED_TRACE(r.what);
            ORV_SetLastError("");
            r.call();
            ExpectText(r.text);
            layerKept();
        }
        EXPECT_EQ(std::fopen(thumbnail.c_str(), "rb"), nullptr) << "a failed thumbnail leaves no file";
        EXPECT_EQ(ORV_GetNewRGBAWidth(), 0) << "the staging picture is unchanged";

        // Without the image the picture fits.
        ORV_DeleteImage();
        ORV_SetLastError("");
        EXPECT_EQ(ORV_ReadFromFile(big.c_str()), 1);
        EXPECT_EQ(ORV_GetNewRGBAWidth(), kSide);
        ORV_DeleteNewRGBA();
        ORV_MakeThumbnail(big.c_str(), thumbnail.c_str());
        ExpectText("");
        EXPECT_EQ(std::remove(thumbnail.c_str()), 0) << "the thumbnail is written now";
        orv::test::ExpectAFreshImageWorks();
    });
}

// A tile far larger than its picture is a hostile file: refused as one, without a text, where it
// once asked for gigabytes and failed as out of memory.
TEST_F(OutOfMemory, AHostileTiffIsRefusedAsHostileNotAsOutOfMemory) {
    WithAddressSpaceBudget(512, [] {
        const std::string file = ORV_TEST_DATA_DIR "/regressions/tiff/tile-far-larger-than-picture.tif";
        ORV_CreateImage(nullptr, 64, 64, 16, 0);
        ORV_SetLastError("");
        EXPECT_EQ(ORV_ReadFromFile(file.c_str()), 0);
        ExpectText("");
        std::vector<std::uint8_t> rgb(65 * 23 * 3);
        EXPECT_EQ(ORV_ReadFromFileRGB24(rgb.data(), 65, 23, file.c_str()), 0);
        ExpectText("");
        orv::test::ExpectAFreshImageWorks();
    });
}

}  // namespace
