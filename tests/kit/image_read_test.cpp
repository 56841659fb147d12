/*
 * Checks that pictures in many file formats decode to the expected RGBA bytes, top row first, and
 * that oversized or hostile files are refused. Small files are built in memory, or written by
 * libtiff or the kit's own writers, then passed to the decoder as plain bytes. Lossless formats
 * must match exactly, while JPEG is allowed a small error. Two tests arm an allocation hook to
 * show that a refusal comes before a large buffer is requested; that hook is shared state, so it
 * has to be reset before other code allocates.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>

#include "kit/file_type.h"
#include "kit/image_read.h"
#include "support/file_bytes.h"
#include "support/picture_files.h"
#include "support/sample_files.h"

namespace orv::kit {
namespace {

using test::ByteVector;

// A failed decode gives an empty vector, which can't equal the non-empty pixels expected here, so
// a comparison still fails cleanly.
ByteVector Pixels(const std::optional<OwnedImage>& image) {
    if (!image) return {};
    return ByteVector(image->pixels.data(), image->pixels.data() + image->pixels.size());
}

// Only the bytes are passed on, without a file name, so the decoder has to recognise the format
// from the content.
std::optional<OwnedImage> Decode(const ByteVector& file, DecodeLimits limits = {}) {
    return DecodeImageToRGBA(Bytes(file.data(), file.size()), limits);
}

struct PngCase {
    const char* name;
    test::PngLayout layout;
    ByteVector rgba;  // the expected two pixels
};

TEST(PngReader, ReadsEveryColourTypeAndDepthAsRGBA) {
    // A layout gives width, height, bit depth, PNG colour type and the raw rows, then optionally
    // the palette and the tRNS bytes. Each row starts with a filter byte, here 0 for no filter.
    // Small depths are packed from the high bit and widened to the full range: 0xB0 at 2 bits is 2
    // then 3, giving 2 * 85 = 170 and 255. At 4 bits, 3 becomes 3 * 17 = 51. For 16-bit samples
    // the expected byte is the first, high one.
    const PngCase cases[] = {
        {"grey 1", {2, 1, 1, 0, {0, 0x80}}, {255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey 2", {2, 1, 2, 0, {0, 0xB0}}, {170, 170, 170, 255, 255, 255, 255, 255}},
        {"grey 4", {2, 1, 4, 0, {0, 0x3F}}, {51, 51, 51, 255, 255, 255, 255, 255}},
        {"grey 8 with tRNS", {2, 1, 8, 0, {0, 7, 9}, {}, {0, 7}}, {7, 7, 7, 0, 9, 9, 9, 255}},
        {"grey 16 keeps the high byte",
         {2, 1, 16, 0, {0, 0x12, 0xFF, 0xAB, 0x01}},
         {0x12, 0x12, 0x12, 255, 0xAB, 0xAB, 0xAB, 255}},
        {"grey alpha 8", {2, 1, 8, 4, {0, 10, 20, 30, 40}}, {10, 10, 10, 20, 30, 30, 30, 40}},
        {"grey alpha 16", {1, 1, 16, 4, {0, 0xC0, 0x11, 0x40, 0x22}}, {0xC0, 0xC0, 0xC0, 0x40}},
        {"rgb 8", {2, 1, 8, 2, {0, 1, 2, 3, 4, 5, 6}}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"rgb 16", {1, 1, 16, 2, {0, 0xA1, 0, 0xB2, 0, 0xC3, 0}}, {0xA1, 0xB2, 0xC3, 255}},
        {"rgba 8", {2, 1, 8, 6, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"rgba 16", {1, 1, 16, 6, {0, 1, 0, 2, 0, 3, 0, 4, 0}}, {1, 2, 3, 4}},
        {"palette 1 with tRNS",
         {2, 1, 1, 3, {0, 0x40}, {10, 11, 12, 20, 21, 22}, {128}},
         {10, 11, 12, 128, 20, 21, 22, 255}},
        {"palette 2", {2, 1, 2, 3, {0, 0x90}, {0, 0, 0, 1, 1, 1, 2, 2, 2}}, {2, 2, 2, 255, 1, 1, 1, 255}},
        {"palette 4", {2, 1, 4, 3, {0, 0x21}, {0, 0, 0, 5, 6, 7, 8, 9, 10}}, {8, 9, 10, 255, 5, 6, 7, 255}},
        {"palette 8", {2, 1, 8, 3, {0, 1, 0}, {9, 8, 7, 6, 5, 4}}, {6, 5, 4, 255, 9, 8, 7, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = Decode(test::MakePNG(c.layout));
        // Stops here on a refused file, because the next line dereferences the result.
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, static_cast<int>(c.layout.width));
        EXPECT_EQ(Pixels(image), c.rgba);
    }
}

// Bits for a 3 x 2 picture at each depth: bottom row first as BMP stores it.
struct BmpCase {
    const char* name;
    ByteVector file;
    ByteVector rgba;  // top row first
};

const ByteVector kPalette{10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0};  // B, G, R, unused
// Palette colours 0, 1, 2 and then 2, 0, 1, with the stored B, G, R order turned into R, G, B and
// an opaque alpha added. The rows differ, so a picture decoded upside down can't pass.
const ByteVector kTop{30, 20, 10, 255, 60, 50, 40, 255, 90, 80, 70, 255};
const ByteVector kBottom{90, 80, 70, 255, 30, 20, 10, 255, 60, 50, 40, 255};

ByteVector TwoRows(const ByteVector& top, const ByteVector& bottom) {
    ByteVector v = top;
    v.insert(v.end(), bottom.begin(), bottom.end());
    return v;
}

// Each palette case stores the same 3 x 2 picture in another packing, so most share one expected
// result. The RLE4 case differs: its run of 3 with 0x20 alternates the two nibbles and gives 2, 0,
// 2 for the bottom row, and the absolute run 0x01, 0x20 then gives 0, 1, 2 for the top.
TEST(BmpReader, ReadsEveryDepthLayoutAndDirection) {
    const ByteVector picture = TwoRows(kTop, kBottom);  // colours 0 1 2 over 2 0 1
    // Red, green and blue masks in that order, little-endian, placed between the 40-byte header
    // and the pixels.
    ByteVector masks565;
    test::PutLE(masks565, 0xF800, 4);
    test::PutLE(masks565, 0x07E0, 4);
    test::PutLE(masks565, 0x001F, 4);
    ByteVector masksArgb;  // v3 header: R, G, B, A masks
    // The pixel bytes 1, 2, 3, 4 read as the little-endian word 0x04030201, so the red mask
    // selects 3, green 2, blue 1 and alpha 4.
    for (std::uint32_t m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) test::PutLE(masksArgb, m, 4);
    // The 12-byte core header goes with palette entries of three bytes, without the unused fourth.
    const ByteVector corePalette{10, 20, 30, 40, 50, 60, 70, 80, 90};
    // Stored rows are padded to 4 bytes, and a positive height means the bottom row comes first
    // while a negative one means top first. Packed pixels start at the high bits: at 2 bits, 0x84
    // is 2, 0, 1 and 0x18 is 0, 1, 2. For 5-5-5 the word 0x7C1F has red and blue at 31 and green
    // at 0, which widen to 255, 0, 255.
    const BmpCase cases[] = {
        {"8 bit bottom-up", test::MakeBMP(3, 2, 8, {2, 0, 1, 0, 0, 1, 2, 0}, kPalette), picture},
        {"8 bit top-down", test::MakeBMP(3, -2, 8, {0, 1, 2, 0, 2, 0, 1, 0}, kPalette), picture},
        {"4 bit", test::MakeBMP(3, 2, 4, {0x20, 0x10, 0, 0, 0x01, 0x20, 0, 0}, kPalette), picture},
        {"1 bit",
         test::MakeBMP(3, 2, 1, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}, ByteVector(kPalette.begin(), kPalette.begin() + 8)),
         {60, 50, 40, 255, 30, 20, 10, 255, 60, 50, 40, 255, 30, 20, 10, 255, 60, 50, 40, 255, 30, 20, 10, 255}},
        {"2 bit", test::MakeBMP(3, 2, 2, {0x84, 0, 0, 0, 0x18, 0, 0, 0}, kPalette), picture},
        {"core header 8 bit", test::MakeBMP(3, 2, 8, {2, 0, 1, 0, 0, 1, 2, 0}, corePalette, 0, 12), picture},
        {"24 bit", test::MakeBMP(3, 2, 24, {70, 80, 90, 10, 20, 30, 40, 50, 60, 0, 0, 0,
                                            10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0}),
         picture},
        {"16 bit 5-5-5", test::MakeBMP(1, 1, 16, {0x1F, 0x7C, 0, 0}), {255, 0, 255, 255}},
        {"16 bit 5-6-5 bit fields",
         test::MakeBMP(1, 1, 16, {0x1F, 0x04, 0, 0}, {}, 3, 40, masks565),
         {0, 130, 255, 255}},  // 6-bit 32 widens to 130
        {"16 bit fields leaving green out",
         test::MakeBMP(1, 1, 16, {0xFF, 0xFF, 0, 0}, {}, 3, 40, {0, 0xF8, 0, 0, 0, 0, 0, 0, 0x1F, 0, 0, 0}),
         {255, 0, 255, 255}},
        {"32 bit default ignores the fourth byte", test::MakeBMP(1, 1, 32, {1, 2, 3, 4}), {3, 2, 1, 255}},
        {"32 bit v3 header with alpha mask",
         test::MakeBMP(1, -1, 32, {1, 2, 3, 4}, {}, 3, 56, masksArgb),
         {3, 2, 1, 4}},
        {"32 bit v5 header with alpha mask",
         test::MakeBMP(1, 1, 32, {1, 2, 3, 0x80}, {}, 3, 124, masksArgb),
         {3, 2, 1, 0x80}},
        // RLE8: an absolute run and end of line; then a delta that skips a pixel (colour 0), a
        // run, end of picture.
        {"RLE8", test::MakeBMP(3, 2, 8, {0, 3, 2, 0, 1, 0, 0, 0, 0, 2, 1, 0, 2, 1, 0, 1}, kPalette, 1),
         TwoRows({30, 20, 10, 255, 60, 50, 40, 255, 60, 50, 40, 255}, kBottom)},
        {"RLE4", test::MakeBMP(3, 2, 4, {3, 0x20, 0, 0, 0, 3, 0x01, 0x20, 0, 1}, kPalette, 2),
         TwoRows({30, 20, 10, 255, 60, 50, 40, 255, 90, 80, 70, 255},
                 {90, 80, 70, 255, 30, 20, 10, 255, 90, 80, 70, 255})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = Decode(c.file);
        ASSERT_TRUE(image);
        EXPECT_EQ(Pixels(image), c.rgba);
    }
}

TEST(JpegReader, ReadsGreyColourAndProgressiveFiles) {
    constexpr int w = 16, h = 8;
    // Each picture has a single flat colour, so JPEG has no edges to blur and the loss stays
    // within a few steps of rounding.
    ByteVector rgb(w * h * 3), grey(w * h);
    for (int i = 0; i < w * h; ++i) {
        rgb[3 * i] = 200;
        rgb[3 * i + 1] = 100;
        rgb[3 * i + 2] = 50;
        grey[i] = 90;
    }
    struct Case {
        const char* name;
        ByteVector file;
        std::uint8_t r, g, b;
    } cases[] = {
        {"baseline colour", test::MakeJPEG(rgb, w, h, 3, 95), 200, 100, 50},
        {"progressive colour", test::MakeJPEG(rgb, w, h, 3, 95, true), 200, 100, 50},
        {"baseline grey", test::MakeJPEG(grey, w, h, 1, 95), 90, 90, 90},
        {"progressive grey", test::MakeJPEG(grey, w, h, 1, 95, true), 90, 90, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = Decode(c.file);
        ASSERT_TRUE(image);
        // The size is settled before the pixel loop, which indexes by the expected w and h.
        ASSERT_EQ(image->width, w);
        ASSERT_EQ(image->height, h);
        for (int i = 0; i < w * h; ++i) {
            // Colours may be off by 3 because of the lossy coding. Alpha isn't stored in the file,
            // so it must be exactly 255.
            EXPECT_NEAR(image->pixels[4 * i], c.r, 3);
            EXPECT_NEAR(image->pixels[4 * i + 1], c.g, 3);
            EXPECT_NEAR(image->pixels[4 * i + 2], c.b, 3);
            EXPECT_EQ(image->pixels[4 * i + 3], 255);
        }
    }
}

TEST(ReadImageToRGBA, GuessesTheTypeFromTheContentNotTheName) {
    const auto png = test::MakePNG({1, 1, 8, 2, {0, 7, 8, 9}});
    // PNG content under a .bmp name: a reader that trusted the extension would pick the wrong
    // decoder.
    const std::string path = test::WriteTempFile("picture.bmp", png);
    EXPECT_EQ(GuessFileTypeOfFile(path.c_str()), FileType::PNG);
    const auto image = ReadImageToRGBA(path.c_str());
    // Removed before the assertion, which would leave the test early on failure and keep the
    // temporary file. The picture has been read into memory by then.
    std::remove(path.c_str());
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(image), (ByteVector{7, 8, 9, 255}));
    EXPECT_FALSE(ReadImageToRGBA("/nonexistent/picture.png"));
    EXPECT_FALSE(ReadImageToRGBA(nullptr));
}

TEST(ReadImageToRGBA, RefusesPicturesBeyondTheLimitsBeforeAllocating) {
    // The limit applies to each side: 4 x 4 passes, but 5 x 1 is refused although it has fewer
    // pixels. The BMP with height -5 shows that a top-down file's height counts by its size, not
    // its sign.
    const DecodeLimits small{4};
    // Four rows of one filter byte and four grey pixels make the 20 bytes, so the accepted file is
    // complete.
    EXPECT_TRUE(Decode(test::MakePNG({4, 4, 8, 0, ByteVector(20, 0)}), small));
    EXPECT_FALSE(Decode(test::MakePNG({5, 1, 8, 0, ByteVector(6, 0)}), small));
    EXPECT_FALSE(Decode(test::MakeBMP(5, 1, 24, ByteVector(16, 0)), small));
    EXPECT_FALSE(Decode(test::MakeBMP(1, -5, 24, ByteVector(20, 0)), small));
    EXPECT_FALSE(Decode(test::MakeJPEG(ByteVector(5, 0), 5, 1, 1, 90), small));
    // 10000 x 10000 claimed by a few bytes: refused without a 400 MB allocation, which the
    // failing-allocation hook would otherwise turn into an exception.
    FailAllocationAfter(1);
    EXPECT_FALSE(Decode(test::MakePNG({10000, 10000, 8, 6, ByteVector(10, 0)})));
    EXPECT_FALSE(Decode(test::MakeBMP(10000, 10000, 24, ByteVector(100, 0))));
    // Puts the hook back so that later tests can allocate. The checks above are EXPECTs, so a
    // failed one still reaches this line.
    FailAllocationAfter(0);
}

// Tiles are whole, so they may reach past the picture; one far larger than the picture is a
// hostile file, refused before the block it declares is allocated (the regression file asks for
// about 5 GB from under 1 KB; the allocation hook lets the picture through, then fails).
TEST(TiffReader, ReadsTilesReachingPastThePictureButRefusesFarLargerOnes) {
    // With tiles of 48 x 32 this size needs two tiles side by side. The second holds only 65 - 48
    // = 17 picture columns, and both reach 9 rows below the picture.
    constexpr int w = 65, h = 23;
    const ByteVector rgba = test::SamplePixels(w, h, 4);
    // Writes an empty file just to get a path; opening it with "w" below replaces the content.
    const std::string path = test::WriteTempFile("tiled.tif", {});
    {
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        // Declares the fourth sample as alpha that isn't multiplied into the colours, so the
        // decoded bytes should equal the ones written.
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // TIFF requires tile sides to be multiples of 16, which 48 and 32 are.
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 48);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 32);
        // The buffer is reused, so the second tile still carries the first one's pixels beyond its
        // 17 real columns. They lie outside the picture, and a reader that failed to cut them off
        // would show them.
        ByteVector tile(48 * 32 * 4);
        for (int x0 = 0; x0 < w; x0 += 48) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 48 && x0 + x < w; ++x)
                    for (int c = 0; c < 4; ++c)
                        tile[(y * 48 + x) * 4 + c] = rgba[(static_cast<std::size_t>(y) * w + x0 + x) * 4 + c];
            // A tile is addressed by a pixel inside it, so the left edge x0 picks the tile.
            ASSERT_GT(TIFFWriteTile(tiff, tile.data(), static_cast<std::uint32_t>(x0), 0, 0, 0), 0);
        }
        // Closing writes out the TIFF directory, so it must happen before the file is read back.
        TIFFClose(tiff);
    }
    const ByteVector tiled = test::FileBytes(path);
    std::remove(path.c_str());
    EXPECT_EQ(Pixels(Decode(tiled)), rgba);

    const ByteVector hostile = test::FileBytes(ORV_TEST_DATA_DIR "/regressions/tiff/tile-far-larger-than-picture.tif");
    // A missing or empty file would be refused as well and let the test pass without trying the
    // real case.
    ASSERT_FALSE(hostile.empty());
    FailAllocationAfter(2);
    // The hook's failure would arrive as an exception, so no throw together with a false result
    // shows that the file was turned down before the big request. Catching it here also lets the
    // reset below run.
    EXPECT_NO_THROW(EXPECT_FALSE(Decode(hostile)));
    FailAllocationAfter(0);
}

}  // namespace
}  // namespace orv::kit

namespace orv::kit {
namespace {

// The kit's own writers and readers agree on every lossless format, pixel for pixel; the
// metafile plays its bitmap record back at its own size.
TEST(ReadImageToRGBA, ReadsBackExactlyWhatTheKitsWritersWrite) {
    // Odd sides exercise row padding: 29 pixels of 3 bytes make 87, which BMP must pad to 88.
    constexpr int w = 29, h = 17;
    ByteVector rgb = test::SamplePixels(w, h, 3), rgba = test::SamplePixels(w, h, 4);
    const ImageView rgbView{rgb.data(), w, h, 3, w * 3}, rgbaView{rgba.data(), w, h, 4, w * 4};
    // The expected result for pictures written without alpha: the same colours, each with alpha
    // 255.
    ByteVector opaque(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < opaque.size() / 4; ++i) {
        std::memcpy(&opaque[4 * i], &rgb[3 * i], 3);
        opaque[4 * i + 3] = 255;
    }
    // Index data and its expected colours are built side by side. The five palette entries are the
    // greys 0, 60, 120, 180 and 240.
    ByteVector indices(static_cast<std::size_t>(w) * h), fromIndices(indices.size() * 4);
    Palette palette;
    palette.count = 5;
    for (int i = 0; i < 5; ++i)
        palette.rgb[i][0] = palette.rgb[i][1] = palette.rgb[i][2] = static_cast<std::uint8_t>(i * 60);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        indices[i] = static_cast<std::uint8_t>(i % 5);
        const std::uint8_t v = static_cast<std::uint8_t>(indices[i] * 60);
        fromIndices[4 * i] = fromIndices[4 * i + 1] = fromIndices[4 * i + 2] = v;
        // Index 2 is the one given to WriteGIF as transparent, so it reads back with alpha 0 but
        // keeps its grey: pixel 7 has index 2 and becomes 120, 120, 120, 0.
        fromIndices[4 * i + 3] = indices[i] == 2 ? 0 : 255;
    }
    const ImageView indexView{indices.data(), w, h, 1, w};
    struct Case {
        const char* name;
        ByteVector file;
        // A reference, so several cases share one expected buffer; those buffers are locals
        // declared earlier and outlive the array.
        const ByteVector& expected;
    } cases[] = {
        {"bmp", test::WrittenByKit("r.bmp", [&](FileDest& d) { return WriteBMP(d, rgbView, nullptr); }), opaque},
        {"png rgb", test::WrittenByKit("r.png", [&](FileDest& d) { return WritePNG(d, rgbView, nullptr); }), opaque},
        {"png rgba", test::WrittenByKit("r.png", [&](FileDest& d) { return WritePNG(d, rgbaView, nullptr); }), rgba},
        {"gif", test::WrittenByKit("r.gif", [&](FileDest& d) { return WriteGIF(d, indexView, palette, 2); }),
         fromIndices},
        {"pcx", test::WrittenByKit("r.pcx", [&](FileDest& d) { return WritePCX(d, rgbView); }), opaque},
        {"psd rgb", test::WrittenByKit("r.psd", [&](FileDest& d) { return WritePSD(d, rgbView); }), opaque},
        {"psd rgba", test::WrittenByKit("r.psd", [&](FileDest& d) { return WritePSD(d, rgbaView); }), rgba},
        {"tga rgb", test::WrittenByKit("r.tga", [&](FileDest& d) { return WriteTGA(d, rgbView); }), opaque},
        {"tga rgba", test::WrittenByKit("r.tga", [&](FileDest& d) { return WriteTGA(d, rgbaView); }), rgba},
        {"tiff rgb", test::WrittenByKit("r.tif", [&](FileDest& d) { return WriteTIFF(d, rgbView, nullptr); }), opaque},
        {"tiff rgba", test::WrittenByKit("r.tif", [&](FileDest& d) { return WriteTIFF(d, rgbaView, nullptr); }), rgba},
        {"emf", test::WrittenByKit("r.emf", [&](FileDest& d) { return WriteEMF(d, rgbView); }), opaque},
    };
    // The size is checked as well as the bytes, since a picture with its sides swapped would have
    // the same byte count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = Decode(c.file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, w);
        EXPECT_EQ(image->height, h);
        EXPECT_EQ(Pixels(image), c.expected);
    }
}

}  // namespace
}  // namespace orv::kit
