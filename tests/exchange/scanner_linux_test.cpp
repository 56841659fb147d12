// Scanning through SANE's test backend, configured here: a scratch configuration folder whose
// dll.conf names only the test backend (or nothing, for "no scanner") and whose test.conf
// chooses the test picture. Pages are compared with what SANE's own front end, scanimage,
// writes for the same device and settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/scanner.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Every test of the process shares one configuration folder and rewrites its files; each scan
// reads them afresh in the child process it runs in.
const fs::path& SaneFolder() {
    static const fs::path folder = [] {
        char name[] = "/tmp/orvcore_sane_XXXXXX";
        const char* made = mkdtemp(name);
        fs::path p = made != nullptr ? fs::path(made) : fs::path();
        setenv("SANE_CONFIG_DIR", p.c_str(), 1);
        return p;
    }();
    return folder;
}

struct TestDevice {
    bool present = true;
    int devices = 1;
    std::string picture = "Solid white";
    int depth = 8;
    bool threePass = false;
    bool handScanner = false;
    int pixelsLost = 0;  // bytes wasted at the end of each line
    std::string readStatus = "Default";
};

void Configure(const TestDevice& d) {
    const fs::path& folder = SaneFolder();
    ASSERT_FALSE(folder.empty());
    std::ofstream(folder / "dll.conf") << (d.present ? "test\n" : "");
    // The backend's number_of_devices 0 crashes it; no scanner is an empty dll.conf instead.
    std::ofstream conf(folder / "test.conf");
    conf << "number_of_devices " << d.devices << "\nmode Gray\ndepth " << d.depth << "\nhand-scanner "
         << (d.handScanner ? "true" : "false") << "\nthree-pass " << (d.threePass ? "true" : "false")
         << "\nthree-pass-order BGR\nresolution_min 1.0\nresolution_max 1200.0\nresolution_quant 1.0\n"
         << "resolution 50.0\ntest-picture \"" << d.picture << "\"\ninvert-endianess false\nread-limit false\n"
         << "read-limit-size 1\nread-delay false\nread-delay-duration 1000\nread-status-code \"" << d.readStatus
         << "\"\nfuzzy-parameters false\nppl-loss " << d.pixelsLost << "\nnon-blocking false\nselect-fd false\n"
         << "enable-test-options false\ngeometry_min 0.0\ngeometry_max 200.0\ngeometry_quant 1.0\n"
         << "tl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n";
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// The page scanimage writes for test:0 in colour, as RGBA32 (16-bit samples by their high byte).
Picture ScanimagePage(const TestDevice& d) {
    const fs::path out = SaneFolder() / "page.pnm";
    std::string command = "scanimage -d test:0 --mode Color --format=pnm";
    if (d.threePass) command += " --three-pass=yes";
    command += " > " + out.string() + " 2>/dev/null";
    Picture p;
    if (std::system(command.c_str()) != 0) return p;
    std::ifstream in(out, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic;
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 16, '\n');
    in >> p.width >> p.height >> maxValue;
    in.get();
    if (magic != "P6" || p.width <= 0 || p.height <= 0) return {};
    const int sampleBytes = maxValue > 255 ? 2 : 1;
    std::vector<char> raw(static_cast<std::size_t>(p.width) * p.height * 3 * sampleBytes);
    in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
    p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4, 255);
    for (std::size_t i = 0; i < static_cast<std::size_t>(p.width) * p.height * 3; ++i)
        p.rgba[i / 3 * 4 + i % 3] = static_cast<std::uint8_t>(raw[i * sampleBytes]);  // big-endian: high first
    return p;
}

Picture Staging(EngineState& s) {
    Picture p{s.NewRGBA.width, s.NewRGBA.height, {}};
    if (s.NewRGBA.pixels.data() != nullptr)
        p.rgba.assign(s.NewRGBA.pixels.data(),
                      s.NewRGBA.pixels.data() + static_cast<std::size_t>(p.width) * p.height * 4);
    return p;
}

class ScannerTest : public EngineTest {
  protected:
    ScopedEnv device_{os::kScannerDeviceSetting, std::nullopt};  // the first device until a test names one
};

TEST_F(ScannerTest, NoScannerMeansNothingIsAvailableChosenOrScanned) {
    Configure({.present = false});
    EXPECT_EQ(ORV_IsTwain(), 0);
    EXPECT_EQ(ORV_TwainSelectSource(), 0);
    EXPECT_EQ(ORV_TwainAcquire(), 0);
    EXPECT_EQ(ORV_GetNewRGBAWidth(), 0);
    EXPECT_EQ(state().NewRGBA.pixels.data(), nullptr);
}

// The backends' threads, pipes and timers live in the child each call runs SANE in, so many
// calls leave the host's descriptors as they were.
TEST_F(ScannerTest, ManyCallsLeaveNoDescriptorBehind) {
    Configure({});
    auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    ASSERT_EQ(ORV_IsTwain(), 1);
    const auto before = openDescriptors();
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(ORV_IsTwain(), 1);
        ASSERT_EQ(ORV_TwainSelectSource(), 1);
    }
    ASSERT_EQ(ORV_TwainAcquire(), 1);
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(ScannerTest, AWhitePageArrivesOpaqueWhiteAtTheDevicesSize) {
    Configure({});
    EXPECT_EQ(ORV_IsTwain(), 1);
    ASSERT_EQ(ORV_TwainAcquire(), 1);
    // 80 x 100 mm at 50 dots per inch.
    const Picture page = Staging(state());
    ASSERT_EQ(page.width, 157);
    ASSERT_EQ(page.height, 196);
    EXPECT_EQ(page.rgba, std::vector<std::uint8_t>(page.rgba.size(), 255));
}

TEST_F(ScannerTest, PagesMatchWhatScanimageWritesForTheSameDevice) {
    const TestDevice cases[] = {
        {.picture = "Grid"},
        {.picture = "Color pattern"},
        {.picture = "Color pattern", .depth = 16},
        {.picture = "Color pattern", .threePass = true},
        {.picture = "Color pattern", .handScanner = true},
    };
    for (const TestDevice& d : cases) {
        SCOPED_TRACE(d.picture + " depth " + std::to_string(d.depth) + (d.threePass ? " three-pass" : "") +
                     (d.handScanner ? " hand scanner" : ""));
        Configure(d);
        ASSERT_EQ(ORV_TwainAcquire(), 1);
        const Picture expected = ScanimagePage(d);
        ASSERT_GT(expected.width, 0);
        const Picture got = Staging(state());
        EXPECT_EQ(got.width, expected.width);
        EXPECT_EQ(got.height, expected.height);
        EXPECT_TRUE(got.rgba == expected.rgba);
    }
}

// Lines longer than their pixels: scanimage writes the wasted bytes into its picture, so the
// reference is the page without them, cut to the shorter lines.
TEST_F(ScannerTest, BytesWastedAtTheEndOfEachLineAreSkipped) {
    Configure({.picture = "Color pattern"});
    ASSERT_EQ(ORV_TwainAcquire(), 1);
    const Picture whole = Staging(state());
    Configure({.picture = "Color pattern", .pixelsLost = 5});
    ASSERT_EQ(ORV_TwainAcquire(), 1);
    const Picture cut = Staging(state());
    ASSERT_EQ(cut.width, whole.width - 5);
    ASSERT_EQ(cut.height, whole.height);
    for (int y = 0; y < cut.height; ++y)
        ASSERT_TRUE(std::equal(cut.rgba.begin() + y * cut.width * 4, cut.rgba.begin() + (y + 1) * cut.width * 4,
                               whole.rgba.begin() + y * whole.width * 4))
            << "line " << y;
}

TEST_F(ScannerTest, TheGridHasTenMillimetreSquaresStartingWhite) {
    // One-bit colour samples: a set bit is the full channel, so the grid comes out as at 8 bits.
    for (int depth : {8, 1}) {
        SCOPED_TRACE(depth);
        Configure({.picture = "Grid", .depth = depth});
        ASSERT_EQ(ORV_TwainAcquire(), 1);
        const Picture page = Staging(state());
        // 10 mm is 19.7 pixels at 50 dots per inch.
        auto grey = [&](int x, int y) { return page.rgba[(static_cast<std::size_t>(y) * page.width + x) * 4]; };
        EXPECT_EQ(grey(2, 2), 255);
        EXPECT_EQ(grey(25, 2), 0);
        EXPECT_EQ(grey(2, 25), 0);
        EXPECT_EQ(grey(25, 25), 255);
        EXPECT_EQ(grey(45, 2), 255);
    }
}

TEST_F(ScannerTest, ACancelledOrFailedScanLeavesTheStagingPictureAsItWas) {
    Configure({.picture = "Grid"});
    ASSERT_EQ(ORV_TwainAcquire(), 1);
    const Picture before = Staging(state());
    for (const char* status : {"SANE_STATUS_CANCELLED", "SANE_STATUS_JAMMED", "SANE_STATUS_NO_DOCS"}) {
        SCOPED_TRACE(status);
        Configure({.picture = "Solid white", .readStatus = status});
        EXPECT_EQ(ORV_TwainAcquire(), 0);
        const Picture after = Staging(state());
        EXPECT_EQ(after.width, before.width);
        EXPECT_TRUE(after.rgba == before.rgba);
    }
}

TEST_F(ScannerTest, TheSettingNamesTheSourceAndTheChoiceIsKept) {
    Configure({.devices = 2});
    setenv(os::kScannerDeviceSetting, "test:7", 1);
    EXPECT_EQ(ORV_TwainSelectSource(), 0);
    EXPECT_EQ(ORV_TwainAcquire(), 0);  // nothing chosen yet: the setting's device, which does not open
    setenv(os::kScannerDeviceSetting, "test:1", 1);
    EXPECT_EQ(ORV_TwainSelectSource(), 1);
    EXPECT_EQ(state().scanner.Source, "test:1");
    setenv(os::kScannerDeviceSetting, "test:7", 1);
    EXPECT_EQ(ORV_TwainAcquire(), 1);  // the chosen device, not the setting's
    unsetenv(os::kScannerDeviceSetting);
    EXPECT_EQ(ORV_TwainSelectSource(), 1);
    EXPECT_EQ(state().scanner.Source, "test:0");  // the first found
}

TEST_F(ScannerTest, APageLargerThanTheLimitIsRefused) {
    Configure({});
    EXPECT_FALSE(os::ScanPage("test:0", 156).has_value());  // the page is 157 x 196
    EXPECT_FALSE(os::ScanPage("test:0", 195).has_value());
    EXPECT_TRUE(os::ScanPage("test:0", 196).has_value());
}

TEST_F(ScannerTest, RunningOutOfMemoryRecordsTheTextAndKeepsTheStagingPicture) {
    Configure({});
    kit::FailAllocationAfter(1);
    EXPECT_EQ(ORV_TwainAcquire(), 0);
    kit::FailAllocationAfter(0);
    EXPECT_STREQ(ORV_GetLastError(), "TwainAcquire Excpt");
    EXPECT_EQ(state().NewRGBA.pixels.data(), nullptr);
}

// Grey frames, which colour-capable devices never send here: one bit (set is black), 8 and 16
// bits (the high byte, in the machine's order), lines longer than the pixels.
TEST(ScannerFrames, GreyFramesFillAllThreeChannels) {
    struct Case {
        int depth;
        std::vector<std::uint8_t> line;
        std::vector<std::uint8_t> grey;
    };
    const std::uint16_t wide[3] = {0x12FF, 0xAB00, 0x0001};
    std::vector<std::uint8_t> wideLine(8, 0xEE);
    std::memcpy(wideLine.data(), wide, sizeof wide);
    const Case cases[] = {
        {1, {0b10100000, 0xFF}, {0, 255, 0}},
        {8, {7, 200, 255, 99}, {7, 200, 255}},
        {16, wideLine, {0x12, 0xAB, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        os::ScannedPage page{3, 1, std::vector<std::uint8_t>(12, 9), {}};
        ASSERT_TRUE(
            os::StoreFrame({os::FrameKind::Gray, c.depth, static_cast<int>(c.line.size())}, c.line.data(), page));
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(page.rgba[4 * x], c.grey[x]);
            EXPECT_EQ(page.rgba[4 * x + 1], c.grey[x]);
            EXPECT_EQ(page.rgba[4 * x + 2], c.grey[x]);
            EXPECT_EQ(page.rgba[4 * x + 3], 9);  // alpha is the caller's
        }
    }
    os::ScannedPage page{3, 1, std::vector<std::uint8_t>(12, 9), {}};
    const std::uint8_t shortLine[2] = {};
    EXPECT_FALSE(os::StoreFrame({os::FrameKind::Gray, 8, 2}, shortLine, page));
    EXPECT_FALSE(os::StoreFrame({os::FrameKind::Gray, 4, 2}, shortLine, page));
}

}  // namespace
}  // namespace orv::test
