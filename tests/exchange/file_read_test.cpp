/*
 * Checks reading pictures from disk through the exported functions, into the engine's staging
 * picture or into a buffer the caller supplies. Each test builds a small file in memory, writes it
 * out through the fixture, reads it and compares bytes, sizes and the recorded error text. The
 * staging picture's size and pixels are separate state: the size can remain, or already be the new
 * one, when the pixels are gone. Memory failures are provoked by arming the kit's allocation
 * counter just before a call.
 */
#include <cstdio>
#include <cstring>

#include "support/engine_fixture.h"
#include "support/picture_files.h"

namespace orv::test {
namespace {

class FileRead : public EngineTest {
  protected:
    void TearDown() override {
        // A name used twice may be listed twice; removing a file that is already gone merely
        // fails.
        for (const auto& p : paths_) std::remove(p.c_str());
        EngineTest::TearDown();
    }
    std::string File(const std::string& name, const ByteVector& bytes) {
        paths_.push_back(WriteTempFile(name, bytes));
        return paths_.back();
    }
    // An empty vector stands for freed or absent pixels, so a comparison also tells whether there
    // are any.
    ByteVector Staging() {
        const auto& p = state().NewRGBA.pixels;
        return p.data() == nullptr ? ByteVector{} : ByteVector(p.data(), p.data() + p.size());
    }
    std::vector<std::string> paths_;
};

// 2 x 1, top-down 32-bit with an alpha mask: pixels (1,2,3,4) and (5,6,7,8).
ByteVector TwoPixelBMP() {
    ByteVector masks;
    // Red, green, blue and alpha masks of 4 bytes each. These 16 bytes on top of the 40-byte
    // header make the 56 passed below.
    for (std::uint32_t m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) PutLE(masks, m, 4);
    // The height of -1 marks the rows as top-down. The bytes 3, 2, 1, 4 form the word 0x04010203,
    // from which the masks take red 1, green 2, blue 3 and alpha 4.
    return MakeBMP(2, -1, 32, {3, 2, 1, 4, 7, 6, 5, 8}, {}, 3, 56, masks);
}

// A WMF with a window of 10 x 10 units and nothing drawn: the background alone.
ByteVector EmptyWMF() {
    ByteVector f;
    // Starts the 18-byte header: type 1, a header of 9 words and version 0x300. The size and count
    // fields after it stay zero.
    for (std::uint32_t v : {1u, 9u, 0x300u}) PutLE(f, v, 2);
    PutLE(f, 0, 4);
    PutLE(f, 0, 2);
    PutLE(f, 0, 4);
    PutLE(f, 0, 2);
    // Two records, their lengths counted in 16-bit words: 5 words set the window extent to 10 by
    // 10, and 3 words end the file.
    for (std::uint16_t v : {5, 0, 0x020C, 10, 10, 3, 0, 0}) PutLE(f, v, 2);
    return f;
}

TEST_F(FileRead, ReadFromFileFillsTheStagingPictureAtItsOwnSize) {
    MakeImage(8, 8);
    // The file is named .png but holds a bitmap, so the format has to be found from the content.
    // The open 8 x 8 image does not affect the size of a raster picture.
    ASSERT_EQ(ORV_ReadFromFile(File("a.png", TwoPixelBMP()).c_str()), 1);
    EXPECT_EQ(ORV_GetNewRGBAWidth(), 2);
    EXPECT_EQ(ORV_GetNewRGBAHeight(), 1);
    EXPECT_EQ(Staging(), (ByteVector{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ORV_SetInNewRGBA(), 1);
}

TEST_F(FileRead, AFailedReadLeavesTheStagingPictureAsItWas) {
    ASSERT_EQ(ORV_ReadFromFile(File("a.bmp", TwoPixelBMP()).c_str()), 1);
    ByteVector truncated = TwoPixelBMP();
    // A single missing byte is enough for a refusal; no partly filled picture is handed over.
    truncated.resize(truncated.size() - 1);
    ByteVector notAPicture(100, 'x');
    for (const auto& bytes : {truncated, notAPicture}) EXPECT_EQ(ORV_ReadFromFile(File("b.bmp", bytes).c_str()), 0);
    EXPECT_EQ(ORV_ReadFromFile("/nonexistent/file.bmp"), 0);
    EXPECT_EQ(ORV_ReadFromFile(nullptr), 0);
    EXPECT_EQ(Staging(), (ByteVector{1, 2, 3, 4, 5, 6, 7, 8}));
    // Files that are bad or missing are refused without a recorded text, unlike running out of
    // memory.
    EXPECT_STREQ(ORV_GetLastError(), "");
}

// A decoded raster picture becomes the staging picture itself; a rendered metafile is converted
// into staging pixels allocated for it, and those can fail.
TEST_F(FileRead, StagingAllocationFailureRecordsItsTextAndKeepsTheNewSize) {
    const std::string metafile = File("picture.wmf", EmptyWMF());
    bool stagingFailed = false;
    // Which allocation belongs to the staging pixels is not fixed here, so the loop fails the
    // first, then the second and so on, until the text of that step appears.
    for (int n = 1; !stagingFailed && n < 20; ++n) {
        // Each attempt starts from a fresh engine holding the 2 x 1 picture, so what is checked
        // afterwards comes from this attempt alone.
        api::ResetEngineForTests();
        ASSERT_EQ(ORV_ReadFromFile(File("a.bmp", TwoPixelBMP()).c_str()), 1);
        ORV_SetLastError("");
        kit::FailAllocationAfter(n);
        const int read = ORV_ReadFromFile(metafile.c_str());
        // If the read made fewer than n allocations the failure is still armed and would strike
        // the next attempt.
        kit::FailAllocationAfter(0);
        if (std::string(ORV_GetLastError()) != "CreateNewRGBA Excpt") continue;
        stagingFailed = true;
        EXPECT_EQ(read, 0);
        EXPECT_EQ(state().NewRGBA.pixels.data(), nullptr);
        // The old pixels are gone and the size is already the metafile's 10 x 10, not the 2 x 1 of
        // the picture read before.
        EXPECT_EQ(ORV_GetNewRGBAWidth(), 10);
        EXPECT_EQ(ORV_GetNewRGBAHeight(), 10);
        EXPECT_EQ(ORV_SetInNewRGBA(), 0);
    }
    // Without this the test would pass if no attempt had reached the staging step.
    EXPECT_TRUE(stagingFailed);
}

TEST_F(FileRead, RunningOutOfMemoryWhileDecodingRecordsTheCallsTextAndChangesNothing) {
    ASSERT_EQ(ORV_ReadFromFile(File("a.bmp", TwoPixelBMP()).c_str()), 1);
    // A 24-bit row of 3 pixels is 9 bytes, padded to 12, and 5 rows make the 60 bytes.
    const std::string big = File("big.bmp", MakeBMP(3, 5, 24, ByteVector(60, 9)));
    for (int failing : {1, 2}) {  // the file's bytes, then the decoded picture
        ORV_SetLastError("");
        kit::FailAllocationAfter(failing);
        EXPECT_EQ(ORV_ReadFromFile(big.c_str()), 0);
        EXPECT_STREQ(ORV_GetLastError(), "ReadFromFile Excpt");
        ByteVector buffer(60, 0xEE);
        kit::FailAllocationAfter(failing);
        EXPECT_EQ(ORV_ReadFromFileRGB24(buffer.data(), 3, 5, big.c_str()), 0);
        EXPECT_STREQ(ORV_GetLastError(), "ReadFromFileRGB24 Excpt");
        EXPECT_EQ(buffer, ByteVector(60, 0xEE));
    }
    kit::FailAllocationAfter(0);
    EXPECT_EQ(ORV_GetNewRGBAWidth(), 2);
    EXPECT_EQ(Staging(), (ByteVector{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(FileRead, DeleteNewRGBAFreesThePixelsAndKeepsTheSize) {
    ORV_DeleteNewRGBA();  // nothing to free
    EXPECT_EQ(ORV_GetNewRGBAWidth(), 0);
    ASSERT_EQ(ORV_ReadFromFile(File("a.bmp", TwoPixelBMP()).c_str()), 1);
    ORV_DeleteNewRGBA();
    EXPECT_EQ(state().NewRGBA.pixels.data(), nullptr);
    EXPECT_EQ(ORV_GetNewRGBAWidth(), 2);
    EXPECT_EQ(ORV_GetNewRGBAHeight(), 1);
}

// The caller states the size of its buffer and the file must match it exactly, since a larger
// picture would run past the end.
TEST_F(FileRead, BufferReadersFillOnlyABufferOfTheFilesExactSize) {
    const std::string path = File("a.bmp", TwoPixelBMP());
    ByteVector rgba(8, 0xEE), rgb(6, 0xEE);
    EXPECT_EQ(ORV_ReadFromFileRGBA32(rgba.data(), 2, 1, path.c_str()), 1);
    EXPECT_EQ(rgba, (ByteVector{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ORV_ReadFromFileRGB24(rgb.data(), 2, 1, path.c_str()), 1);
    EXPECT_EQ(rgb, (ByteVector{1, 2, 3, 5, 6, 7}));
    ByteVector untouched(64, 0xEE);
    // The pair (-2,-1) has the same product as the real 2 x 1, so a check of the area alone would
    // let it through.
    for (auto [w, h] : {std::pair{1, 1}, {3, 1}, {2, 2}, {-2, -1}, {0, 0}}) {
        EXPECT_EQ(ORV_ReadFromFileRGBA32(untouched.data(), w, h, path.c_str()), 0);
        EXPECT_EQ(ORV_ReadFromFileRGB24(untouched.data(), w, h, path.c_str()), 0);
    }
    EXPECT_EQ(untouched, ByteVector(64, 0xEE));
    EXPECT_EQ(ORV_ReadFromFileRGBA32(nullptr, 2, 1, path.c_str()), 0);
    EXPECT_EQ(ORV_ReadFromFileRGB24(untouched.data(), 2, 1, nullptr), 0);
    EXPECT_EQ(ORV_ReadFromFileRGB24(untouched.data(), 2, 1, "/nonexistent"), 0);
    EXPECT_EQ(state().NewRGBA.pixels.data(), nullptr);
}

TEST_F(FileRead, MetafilesRenderAtTheCanvasSizeOnThePaintingColourAndOpaque) {
    MakeImage(6, 4);
    // Channels have 16 bits and the picture takes the high byte: 0x12FF gives 0x12, where rounding
    // would give 0x13.
    state().tool.Color = {0x12FF, 0x3400, 0x56AB, 0};
    const std::string path = File("picture.bin", EmptyWMF());
    ASSERT_EQ(ORV_ReadFromFile(path.c_str()), 1);
    EXPECT_EQ(ORV_GetNewRGBAWidth(), 6);
    EXPECT_EQ(ORV_GetNewRGBAHeight(), 4);
    ByteVector expected;
    for (int i = 0; i < 24; ++i) expected.insert(expected.end(), {0x12, 0x34, 0x56, 255});
    EXPECT_EQ(Staging(), expected);
    ByteVector rgb(6 * 4 * 3), rgba(6 * 4 * 4);
    EXPECT_EQ(ORV_ReadFromFileRGB24(rgb.data(), 6, 4, path.c_str()), 1);
    EXPECT_EQ(rgb[0], 0x12);
    // The last of the 6 * 4 * 3 = 72 bytes, the blue of the bottom right pixel.
    EXPECT_EQ(rgb[71], 0x56);
    EXPECT_EQ(ORV_ReadFromFileRGBA32(rgba.data(), 6, 4, path.c_str()), 1);
    EXPECT_EQ(rgba, expected);
    EXPECT_EQ(ORV_ReadFromFileRGBA32(rgba.data(), 10, 10, path.c_str()), 0);  // not the canvas size
    // Without an image the metafile comes at its own size.
    ORV_DeleteImage();
    ASSERT_EQ(ORV_ReadFromFile(path.c_str()), 1);
    EXPECT_EQ(ORV_GetNewRGBAWidth(), 10);
}

TEST_F(FileRead, GetDPIFromFileConvertsEachKindsUnitAndSnaps) {
    const ByteVector grey(64, 128);
    struct Case {
        const char* name;
        ByteVector file;
        int dpi;
    } cases[] = {
        {"JPEG 300 dots per inch", MakeJPEG(grey, 8, 8, 1, 90, false, 1, 300), 300},
        {"JPEG 118 dots per cm is 299", MakeJPEG(grey, 8, 8, 1, 90, false, 2, 118), 300},
        {"JPEG 240 dots per inch", MakeJPEG(grey, 8, 8, 1, 90, false, 1, 240), 72},
        {"JPEG 1200 dots per inch", MakeJPEG(grey, 8, 8, 1, 90, false, 1, 1200), 72},
        {"JPEG 600 without a unit", MakeJPEG(grey, 8, 8, 1, 90, false, 0, 600), 72},
        {"PNG 2835 per metre", MakePNG({1, 1, 8, 0, {0, 0}, {}, {}, 2835}), 72},
        {"PNG 11811 per metre", MakePNG({1, 1, 8, 0, {0, 0}, {}, {}, 11811}), 300},
        {"PNG 5905 per metre", MakePNG({1, 1, 8, 0, {0, 0}, {}, {}, 5905}), 150},
        {"PNG without pHYs", MakePNG({1, 1, 8, 0, {0, 0}}), 72},
        {"BMP 3780 per metre", MakeBMP(1, 1, 24, {0, 0, 0, 0}, {}, 0, 40, {}, 3780), 96},
        {"BMP 23622 per metre", MakeBMP(1, 1, 24, {0, 0, 0, 0}, {}, 0, 40, {}, 23622), 600},
        {"BMP huge value", MakeBMP(1, 1, 24, {0, 0, 0, 0}, {}, 0, 40, {}, 0xFFFFFFFF), 72},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'}, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ORV_GetDPIFromFile(File("dpi", c.file).c_str()), c.dpi);
    }
    // A file that cannot be read gives the same 72 as one without a resolution, so the result does
    // not tell them apart.
    EXPECT_EQ(ORV_GetDPIFromFile("/nonexistent/file.jpg"), 72);
    EXPECT_EQ(ORV_GetDPIFromFile(nullptr), 72);
}

}  // namespace
}  // namespace orv::test
