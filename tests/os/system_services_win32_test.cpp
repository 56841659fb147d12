// The Windows services: memory figures beyond the old 32-bit call's caps, the Windows
// directory, the screen, and the compression a choice in Video for Windows' dialog gives.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "os/memory_status.h"
#include "os/screen.h"
#include "os/system_colours.h"
#include "os/system_directory.h"
#include "os/video_compression.h"

namespace orv::os {
namespace {

TEST(MemoryStatusWindows, FiguresAreTheSystemsOwnNotTheCapped32BitOnes) {
    MEMORYSTATUS old{};
    old.dwLength = sizeof old;
    GlobalMemoryStatus(&old);  // what the figures were once read with: 32-bit byte counts
    const MemoryStatus m = ReadMemoryStatus();
    EXPECT_GE(m.totalPhysical, old.dwTotalPhys);
    EXPECT_LE(m.availablePhysical, m.totalPhysical);
    EXPECT_LE(m.availablePageFile, m.totalPageFile);
    // On a machine with more memory than a 32-bit count holds, the old call stops at its cap
    // (2 GB - 1, or 4 GB - 1 for a large-address-aware program) and ours does not.
    if (old.dwTotalPhys == 0x7FFFFFFFu || old.dwTotalPhys == 0xFFFFFFFFu) {
        EXPECT_GT(m.totalPhysical, std::uint64_t{old.dwTotalPhys}) << "the capped figure came through";
    }
    // This process's address space: 2 GB for a 32-bit program, up to 4 GB with the flag.
    EXPECT_GE(m.totalVirtual, std::uint64_t{2047} << 20);
    EXPECT_LE(m.totalVirtual, std::uint64_t{4} << 30);
    EXPECT_LE(m.availableVirtual, m.totalVirtual);
}

TEST(SystemDirectoryWindows, IsTheWindowsDirectoryAndLeavesAShortBufferAlone) {
    char expected[MAX_PATH + 1] = {};
    ASSERT_GT(GetWindowsDirectoryA(expected, sizeof expected), 0u);
    char buffer[MAX_PATH + 1] = {};
    ASSERT_TRUE(SystemDirectory(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, expected);
    EXPECT_NE(GetFileAttributesA(buffer) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    char shortBuffer[4] = {'x', 'y', 'z', '\0'};
    EXPECT_FALSE(SystemDirectory(shortBuffer, sizeof shortBuffer));
    EXPECT_STREQ(shortBuffer, "xyz");
    EXPECT_FALSE(SystemDirectory(nullptr, 100));
}

TEST(SystemColoursWindows, AreTheButtonColoursOfTheSystem) {
    const ButtonColours c = ReadButtonColours();
    EXPECT_EQ(static_cast<DWORD>(c.face), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(static_cast<DWORD>(c.text), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(c.face & ~0xFFFFFF, 0) << "a colour value, red in the low byte";
}

TEST(ScreenWindows, TheScreensSizeAndNoOriginForAHandleThatIsNoWindow) {
    const ScreenSize s = PrimaryScreenSize();
    EXPECT_EQ(s.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(s.height, GetSystemMetrics(SM_CYSCREEN));
    int x = 7, y = 7;
    int notAWindow = 0;
    EXPECT_FALSE(ClientOriginOnScreen(&notAWindow, x, y));
}

TEST(VideoCompressionWindows, TheDialogsCompressorAndQualityGiveTheChoice) {
    struct Case {
        std::uint32_t handler;
        std::int32_t quality;
        VideoCodec codec;
        int ours;
    };
    const auto fourcc = [](const char* c) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) |
            static_cast<std::uint32_t>(static_cast<unsigned char>(c[1])) << 8 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(c[2])) << 16 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(c[3])) << 24;
    };
    const Case cases[] = {
        {fourcc("MJPG"), 9000, VideoCodec::MotionJpeg, 90},
        {fourcc("mjpg"), 50, VideoCodec::MotionJpeg, 1},   // held at 1
        {fourcc("MJPG"), -1, VideoCodec::MotionJpeg, 75},  // the compressor's default: ours
        {fourcc("MJPG"), 10000, VideoCodec::MotionJpeg, 100},
        {fourcc("DIB "), 7500, VideoCodec::Uncompressed, 75},  // full frames
        {0, -1, VideoCodec::Uncompressed, 75},
        {fourcc("cvid"), 7500, VideoCodec::Uncompressed, 75},  // a compressor we do not write
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.handler << std::dec << " quality " << c.quality);
        const VideoCompression choice = CompressionFromOptions(c.handler, c.quality);
        EXPECT_EQ(choice.codec, c.codec);
        EXPECT_EQ(choice.quality, c.ours);
    }
}

}  // namespace
}  // namespace orv::os
