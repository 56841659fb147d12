// The writers by extension: which extension picks which format, the resolution each format
// stores, and what bad arguments do to the path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/file_write.h"
#include "orvcore.h"
#include "support/engine_fixture.h"
#include "support/file_bytes.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using test::FileBytes;

// Checks the file writers from two sides: the lookup tables and resolution arithmetic directly,
// then the exported write calls by the bytes they leave on disk. The byte tests write a tiny
// patterned picture into a scratch directory, load the file and look at fixed header offsets. The
// remaining tests make a call fail through bad arguments, an oversized picture, a full device or a
// refused allocation, and then look at the return value and at what is left at the path. This
// helper puts a little-endian 32-bit number together; its last byte is widened to unsigned before
// the shift, so a set top bit does not land in a signed int.
std::uint32_t LE32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// Holds a scratch directory, named by process and test so that parallel runs do not meet, and two
// independent pixel buffers. The RGB and RGBA contents differ, so files written from one are not
// comparable with files from the other.
class FileWrite : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = fs::temp_directory_path() /
            ("orv_fw_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // The cast keeps the low byte, so the pattern wraps: i = 20 gives 260, stored as 4.
        for (std::size_t i = 0; i < rgba_.size(); ++i) rgba_[i] = static_cast<std::uint8_t>(i * 13);
        for (std::size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = static_cast<std::uint8_t>(i * 7);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // An RGB24 row is 18 bytes here, which a BMP pads to 20.
    static constexpr int kWidth = 6, kHeight = 5;
    fs::path dir_;
    std::vector<std::uint8_t> rgb_ = std::vector<std::uint8_t>(kWidth * kHeight * 3);
    std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(kWidth * kHeight * 4);
};

TEST(FileWriteTables, ExtensionsMatchWholeWithoutRegardToCase) {
    struct Case {
        const char* extension;
        std::optional<FileFormat> rgb24, rgba32;
    };
    // The rows without any format pin the matching rule: the dot is required, a prefix such as .jp
    // or a trailing space does not match, longer spellings are unknown, and an empty or null
    // extension gives nullopt instead of a crash.
    const Case cases[] = {
        {".bmp", FileFormat::BMP, std::nullopt}, {".PNG", FileFormat::PNG, FileFormat::PNG},
        {".Emf", FileFormat::EMF, std::nullopt}, {".wmf", FileFormat::EMF, std::nullopt},
        {".gif", FileFormat::GIF, std::nullopt}, {".JPG", FileFormat::JPEG, std::nullopt},
        {".pcx", FileFormat::PCX, std::nullopt}, {".psd", FileFormat::PSD, std::nullopt},
        {".tga", std::nullopt, FileFormat::TGA}, {".TIF", std::nullopt, FileFormat::TIFF},
        {".jpeg", std::nullopt, std::nullopt},   {".tiff", std::nullopt, std::nullopt},
        {"jpg", std::nullopt, std::nullopt},     {".jp", std::nullopt, std::nullopt},
        {".jpg ", std::nullopt, std::nullopt},   {"", std::nullopt, std::nullopt},
        {"x.png", std::nullopt, std::nullopt},   {nullptr, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension ? c.extension : "(null)");
        EXPECT_EQ(FormatForExtension(kRGB24Formats, c.extension), c.rgb24);
        EXPECT_EQ(FormatForExtension(kRGBA32Formats, c.extension), c.rgba32);
    }
}

TEST(FileWriteTables, PixelsPerMetreTruncatesAndClamps) {
    // An inch is 0.0254 m, so 72 dpi is 2834.6 per metre and is cut to 2834, not rounded up. Zero
    // and negative values give 0. The last two rows stand on either side of the upper limit: one
    // more dpi adds about 39, which would take 2147483619 past 2147483647, so the result stops
    // there.
    const std::pair<std::int32_t, std::uint32_t> cases[] = {
        {72, 2834},
        {96, 3779},
        {150, 5905},
        {300, 11811},
        {600, 23622},
        {1, 39},
        {0, 0},
        {-72, 0},
        {INT_MIN, 0},
        {INT_MAX, 2147483647u},
        {54546084, 2147483619u},
        {54546085, 2147483647u},
    };
    for (auto [dpi, ppm] : cases) EXPECT_EQ(PixelsPerMetre(dpi), ppm) << dpi;
}

TEST_F(FileWrite, EachExtensionWritesItsFormat) {
    struct Case {
        const char* extension;
        bool alpha;
        std::vector<std::uint8_t> magic;
    };
    const Case cases[] = {
        {".bmp", false, {'B', 'M'}},
        {".png", false, {0x89, 'P', 'N', 'G'}},
        {".png", true, {0x89, 'P', 'N', 'G'}},
        {".gif", false, {'G', 'I', 'F', '8', '9', 'a'}},
        {".jpg", false, {0xFF, 0xD8, 0xFF}},
        {".pcx", false, {10, 5, 1, 8}},
        {".psd", false, {'8', 'B', 'P', 'S', 0, 1}},
        {".emf", false, {1, 0, 0, 0}},
        {".wmf", false, {1, 0, 0, 0}},
        {".tga", true, {0, 0, 2}},
        {".tif", true, {'I', 'I', 42, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        // The 24 or 32 in the name keeps the two PNG files apart and lets the metafile comparison
        // after the loop find its files again.
        const std::string path = Path(std::string("out") + (c.alpha ? "32" : "24") + c.extension);
        const int written = c.alpha
            ? ORV_WriteToFileRGBA32(rgba_.data(), kWidth, kHeight, path.c_str(), c.extension, 96)
            : ORV_WriteToFileRGB24(rgb_.data(), kWidth, kHeight, path.c_str(), c.extension, 96);
        ASSERT_EQ(written, 1);
        const std::vector<std::uint8_t> bytes = FileBytes(path);
        // std::equal reads as many bytes as the magic has, so a shorter file must end the test
        // here.
        ASSERT_GE(bytes.size(), c.magic.size());
        EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes.begin()));
    }
    // The two metafile extensions give the very same file.
    EXPECT_EQ(FileBytes(Path("out24.emf")), FileBytes(Path("out24.wmf")));
}

TEST_F(FileWrite, ResolutionIsStoredAsEachFormatCountsIt) {
    struct Case {
        int dpi;
        std::uint32_t ppm;  // BMP and PNG
        int jpegUnit;       // JFIF density unit
        std::uint32_t jpegDensity;
    };
    // JFIF keeps its density in 16 bits, so 100000 dpi is held at 65535 while the per-metre value
    // still fits its 32 bits. Without a usable resolution the unit is 0 and the density 1 by 1,
    // which states just the pixel aspect ratio.
    const Case cases[] = {
        {72, 2834, 1, 72}, {300, 11811, 1, 300}, {0, 0, 0, 1}, {-5, 0, 0, 1}, {100000, 3937007, 1, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        ASSERT_EQ(ORV_WriteToFileRGB24(rgb_.data(), kWidth, kHeight, Path("r.bmp").c_str(), ".bmp", c.dpi), 1);
        const auto bmp = FileBytes(Path("r.bmp"));
        // The file header takes 14 bytes and the horizontal and vertical resolutions start 24 and
        // 28 bytes into the info header, hence 38 and 42.
        EXPECT_EQ(LE32At(bmp, 38), c.ppm);
        EXPECT_EQ(LE32At(bmp, 42), c.ppm);

        ASSERT_EQ(ORV_WriteToFileRGB24(rgb_.data(), kWidth, kHeight, Path("r.png").c_str(), ".png", c.dpi), 1);
        const auto png = FileBytes(Path("r.png"));
        const std::string tag = "pHYs";
        // The chunk is found by its type name, since other chunks may stand before it. Its data
        // follows the four letters: horizontal value at 4, vertical at 8, unit at 12.
        const auto at = std::search(png.begin(), png.end(), tag.begin(), tag.end());
        if (c.ppm == 0) {
            EXPECT_EQ(at, png.end());  // no resolution stored
        } else {
            ASSERT_NE(at, png.end());
            // PNG numbers are big-endian, unlike those of the BMP above: 2834 is stored as 00 00
            // 0B 12.
            const std::vector<std::uint8_t> expected = {static_cast<std::uint8_t>(c.ppm >> 24),
                                                        static_cast<std::uint8_t>(c.ppm >> 16),
                                                        static_cast<std::uint8_t>(c.ppm >> 8),
                                                        static_cast<std::uint8_t>(c.ppm),
                                                        0,
                                                        0,
                                                        0,
                                                        0,
                                                        1};
            EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 4, at + 4));
            EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 4, at + 8));
            EXPECT_EQ(at[12], 1);  // the metre
        }

        ASSERT_EQ(ORV_WriteToFileRGB24(rgb_.data(), kWidth, kHeight, Path("r.jpg").c_str(), ".JPG", c.dpi), 1);
        const auto jpg = FileBytes(Path("r.jpg"));
        // The start marker, the APP0 marker and the segment length take two bytes each, so the
        // identifier begins at 6. The explicit length 5 keeps its closing zero in the expected
        // string. The unit then follows at 13 and the two big-endian densities at 14 and 16.
        ASSERT_EQ(std::string(jpg.begin() + 6, jpg.begin() + 11), std::string("JFIF\0", 5));
        EXPECT_EQ(jpg[13], c.jpegUnit);
        EXPECT_EQ((jpg[14] << 8) | jpg[15], static_cast<int>(c.jpegDensity));
        EXPECT_EQ((jpg[16] << 8) | jpg[17], static_cast<int>(c.jpegDensity));
    }
}

TEST_F(FileWrite, BadArgumentsLeaveThePathUntouched) {
    const std::string path = Path("keep.png");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("precious", f);
        std::fclose(f);
    }
    // The calls below share this path, so one comparison after them shows that none opened the
    // file for writing, which would have cut it to nothing.
    const auto before = FileBytes(path);
    const char* p = path.c_str();
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb_.data(), kWidth, kHeight, p, ".tif", 72), 0);  // not an RGB24 format
    EXPECT_EQ(ORV_WriteToFileRGBA32(rgba_.data(), kWidth, kHeight, p, ".bmp", 72), 0);
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb_.data(), kWidth, kHeight, p, ".jpeg", 72), 0);
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb_.data(), kWidth, kHeight, p, nullptr, 72), 0);
    EXPECT_EQ(ORV_WriteToFileRGB24(nullptr, kWidth, kHeight, p, ".png", 72), 0);
    EXPECT_EQ(ORV_WriteToFileRGBA32(nullptr, kWidth, kHeight, p, ".png", 72), 0);
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb_.data(), 0, kHeight, p, ".png", 72), 0);
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb_.data(), kWidth, -1, p, ".png", 72), 0);
    EXPECT_EQ(ORV_WriteToFileRGBA32(rgba_.data(), INT_MIN, kHeight, p, ".png", 72), 0);
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb_.data(), kWidth, kHeight, nullptr, ".png", 72), 0);
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb_.data(), kWidth, kHeight, "", ".png", 72), 0);
    // The arguments are valid here, but the parent folder does not exist, so the file cannot be
    // opened.
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb_.data(), kWidth, kHeight, Path("none/x.png").c_str(), ".png", 72), 0);
    // A refusal shows in the return value alone; no error text is recorded.
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(FileWrite, AWriterThatFailsLeavesNoFileBehind) {
    // Wider than a JPEG can be: the file is opened, the writer refuses, the file goes again.
    std::vector<std::uint8_t> wide(70000 * 3, 9);
    const std::string path = Path("wide.jpg");
    // JPEG stores its width in 16 bits, so 70000 cannot be expressed, though the buffer is large
    // enough for it.
    EXPECT_EQ(ORV_WriteToFileRGB24(wide.data(), 70000, 1, path.c_str(), ".jpg", 72), 0);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileWrite, AFullDiskIsReportedAsFailureInEveryFormat) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Large enough that the encoders write, and fail, before the final flush.
    constexpr int kSide = 300;
    // One buffer serves both loops: RGBA32 uses its 360000 bytes, RGB24 the first 270000.
    std::vector<std::uint8_t> pixels(kSide * kSide * 4);
    // Multiplying first and then taking bits 24 to 31 scatters the values, so that the compressing
    // formats cannot shrink the picture to a few bytes.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    // Looping over the tables themselves brings a newly added extension under this test without a
    // change here.
    for (const ExtensionFormat& f : kRGB24Formats)
        EXPECT_EQ(ORV_WriteToFileRGB24(pixels.data(), kSide, kSide, "/dev/full", f.extension.data(), 72), 0)
            << f.extension;
    for (const ExtensionFormat& f : kRGBA32Formats)
        EXPECT_EQ(ORV_WriteToFileRGBA32(pixels.data(), kSide, kSide, "/dev/full", f.extension.data(), 72), 0)
            << f.extension;
    EXPECT_TRUE(fs::exists("/dev/full"));  // a device is never removed
}

TEST_F(FileWrite, GifWithoutMemoryForItsIndexPictureWritesNothing) {
    // With 1 the first allocation counted by the kit fails, so the writer has to give up before it
    // leaves a file.
    kit::FailAllocationAfter(1);
    const std::string path = Path("m.gif");
    EXPECT_EQ(ORV_WriteToFileRGB24(rgb_.data(), kWidth, kHeight, path.c_str(), ".gif", 72), 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_STREQ(ORV_GetLastError(), "");
}

}  // namespace
}  // namespace orv
