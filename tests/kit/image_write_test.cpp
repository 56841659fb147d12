// The kit's file writers, checked by decoding their files with the reference libraries
// (libpng, libjpeg, libtiff, giflib) and by the refusals every writer shares.
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/image_file.h"
#include "kit/image_write.h"
#include "kit/quantize.h"
#include "support/file_bytes.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace orv::kit {
namespace {

namespace fs = std::filesystem;

// Gives a test its own folder and deletes it with everything inside when the test ends, so a file
// left by one writer can't satisfy or upset the checks of another test.
class ScratchDir : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name keeps
        // the tests within one program apart.
        dir_ = fs::temp_directory_path() /
            ("orv_write_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

using test::FileBytes;

// The bytes that follow the first occurrence of `tag` in the file.
std::vector<std::uint8_t> After(const std::vector<std::uint8_t>& file, const std::string& tag, std::size_t count) {
    // The first match is taken wherever it lies, so a tag should be one that can't turn up earlier
    // by chance. A missing tag, or fewer than `count` bytes behind it, gives an empty vector,
    // which then fails the caller's comparison instead of reading past the end.
    const auto at = std::search(file.begin(), file.end(), tag.begin(), tag.end());
    if (at == file.end() || file.end() - at < static_cast<std::ptrdiff_t>(tag.size() + count)) return {};
    return {at + static_cast<std::ptrdiff_t>(tag.size()), at + static_cast<std::ptrdiff_t>(tag.size() + count)};
}

// A picture whose every byte differs from its neighbours, with a padded row step.
struct Picture {
    // The row step exceeds the pixel bytes by `padding`: 13 pixels of 3 bytes give a step of 42,
    // not 39. A writer that takes rows as adjacent would therefore shift its output and fail the
    // comparison with Packed(). `view` points into `bytes`, so a copied Picture would still look
    // at the original's buffer.
    Picture(int width, int height, int bytesPerPixel, int padding = 3)
        : bytes(static_cast<std::size_t>((width * bytesPerPixel + padding) * height)) {
        view = {bytes.data(), width, height, bytesPerPixel, width * bytesPerPixel + padding};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * bytesPerPixel; ++x)
                view.row(y)[x] = static_cast<std::uint8_t>(x * 37 + y * 101 + (x * y) % 7);
    }
    // Joins the rows without their padding, the layout in which the reference decoders below
    // deliver their pixels, so a whole picture can be compared with one vector comparison.
    std::vector<std::uint8_t> Packed() const {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < view.height; ++y)
            out.insert(out.end(), view.row(y), view.row(y) + view.width * view.bytesPerPixel);
        return out;
    }
    // `bytes` owns the pixels and must keep its size while `view` is in use, as a reallocation
    // would leave the view dangling.
    std::vector<std::uint8_t> bytes;
    ImageView view;
};

using KitWriters = ScratchDir;

// Runs once without and once with an alpha channel. The decoder is libpng's simplified interface,
// while the resolution is looked up in the raw bytes of the file.
TEST_F(KitWriters, PngKeepsEveryByteAndTheResolution) {
    for (int bytesPerPixel : {3, 4}) {
        Picture picture(13, 7, bytesPerPixel);
        const std::string path = Path("p.png");
        {
            // The block ends the life of `dest` before the file is opened for reading, so the
            // decoder doesn't meet a file that is still being written.
            FileDest dest(path.c_str());
            const Resolution resolution{2834, 2834, 1};
            ASSERT_TRUE(dest.Finish(WritePNG(dest, picture.view, &resolution)));
        }
        // libpng wants the struct zeroed and its version set before the first call. The output
        // format may be chosen only after the header is read and before the pixels are.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
        EXPECT_EQ(image.width, 13u);
        EXPECT_EQ(image.height, 7u);
        image.format = bytesPerPixel == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(image));
        // A row stride of 0 asks libpng for rows without gaps, which matches Packed().
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr));
        EXPECT_EQ(decoded, picture.Packed());
        // The chunk data is two big-endian 32-bit densities and a unit byte. 2834 is 0x0B12, hence
        // the bytes 0, 0, 0x0B, 0x12 twice, and unit 1 means pixels per metre in PNG.
        EXPECT_EQ(After(FileBytes(path), "pHYs", 9),
                  (std::vector<std::uint8_t>{0, 0, 0x0B, 0x12, 0, 0, 0x0B, 0x12, 1}));
    }
}

// The overload that takes a path is narrower than the one that takes a FileDest: three-byte
// pixels, which the test above writes through a FileDest, are refused here and leave no file. A
// null path and a folder that doesn't exist must come back as false as well.
TEST_F(KitWriters, PngByPathTakesRgbaOnly) {
    Picture rgba(4, 4, 4, 0), rgb(4, 4, 3, 0);
    EXPECT_TRUE(WritePNG(Path("a.png").c_str(), rgba.view));
    EXPECT_FALSE(WritePNG(Path("b.png").c_str(), rgb.view));
    EXPECT_FALSE(fs::exists(Path("b.png")));
    EXPECT_FALSE(WritePNG(nullptr, rgba.view));
    EXPECT_FALSE(WritePNG(Path("no/such/dir/c.png").c_str(), rgba.view));
}

// The encoded picture is decoded straight from memory. Its height isn't checked by itself, but a
// wrong one would change the size of `decoded` and so fail the comparison with Packed().
TEST_F(KitWriters, PngInMemoryKeepsEveryByteAndRefusesWhatTheFileWriterRefuses) {
    for (int bytesPerPixel : {3, 4}) {
        Picture picture(9, 7, bytesPerPixel);
        const auto encoded = EncodePNG(picture.view);
        ASSERT_TRUE(encoded);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, encoded->data(), encoded->size()));
        EXPECT_EQ(image.width, 9u);
        image.format = bytesPerPixel == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        std::vector<std::uint8_t> decoded(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr));
        EXPECT_EQ(decoded, picture.Packed());
    }
    Picture rgba(9, 7, 4);
    ImageView shortRows = rgba.view;
    // A row of 9 four-byte pixels needs 36 bytes, so a step of 8 makes the rows overlap.
    shortRows.rowBytes = 8;
    EXPECT_FALSE(EncodePNG(shortRows));
    EXPECT_FALSE(EncodePNG(ImageView{}));
}

using Writer = std::function<bool(FileDest&, const ImageView&)>;

// One row of the table that drives the shared refusal test. `name` doubles as the file extension,
// and the first entry of `pixelSizes` is the one used for valid pictures, so that list must not be
// empty.
struct NamedWriter {
    const char* name;
    std::vector<int> pixelSizes;
    std::vector<std::pair<int, int>> tooLarge;  // sizes beyond what the format stores
    Writer write;
};

// The unit is the number the file format itself uses: 2 is the inch in TIFF but the centimetre in
// JPEG, and 1 is the metre in PNG but the inch in JPEG.
const Resolution kResolution{300, 300, 2};
// The GIF writer needs a palette that covers the indices it is given. The refusal test feeds it
// zeros, which two entries cover.
const Palette kTwoColours = [] {
    Palette p;
    p.count = 2;
    p.rgb[1][0] = 255;
    return p;
}();

// Adapts writers with different parameters to one signature. A new writer joins the refusal test
// by getting a row here.
const std::vector<NamedWriter>& AllWriters() {
    // The limits follow from the formats. GIF, PCX and TGA keep a side in 16 bits, so 65536 is the
    // first that doesn't fit, PSD stops at 30000 and libjpeg at 65500. For BMP it is the total
    // that matters: 40000 x 40000 x 3 is 4.8 billion bytes, more than 32 bits can count. PNG and
    // TIFF list no such size.
    static const std::vector<NamedWriter> writers = {
        {"bmp", {3}, {{40000, 40000}}, [](FileDest& d, const ImageView& v) { return WriteBMP(d, v, nullptr); }},
        {"png", {3, 4}, {}, [](FileDest& d, const ImageView& v) { return WritePNG(d, v, nullptr); }},
        {"jpg",
         {3, 4},
         {{65501, 1}, {1, 65501}},
         [](FileDest& d, const ImageView& v) { return WriteJPEG(d, v, 75, nullptr); }},
        {"gif",
         {1},
         {{65536, 1}, {1, 65536}},
         [](FileDest& d, const ImageView& v) { return WriteGIF(d, v, kTwoColours, -1); }},
        {"pcx", {3}, {{65536, 1}, {1, 65536}}, [](FileDest& d, const ImageView& v) { return WritePCX(d, v); }},
        {"psd", {3, 4}, {{30001, 1}, {1, 30001}}, [](FileDest& d, const ImageView& v) { return WritePSD(d, v); }},
        {"tga", {3, 4}, {{65536, 1}, {1, 65536}}, [](FileDest& d, const ImageView& v) { return WriteTGA(d, v); }},
        {"tif", {3, 4}, {}, [](FileDest& d, const ImageView& v) { return WriteTIFF(d, v, &kResolution); }},
        {"emf", {3}, {{30000, 30000}, {1000001, 1}}, [](FileDest& d, const ImageView& v) { return WriteEMF(d, v); }},
    };
    return writers;
}

TEST_F(KitWriters, EveryWriterRefusesUnfitPicturesAndLeavesNoFile) {
    // 256 zero bytes cover the largest small picture below, 4 x 4 pixels of 8 bytes, which takes
    // 128.
    std::vector<std::uint8_t> pixels(64 * 4, 0);
    for (const NamedWriter& w : AllWriters()) {
        SCOPED_TRACE(w.name);
        const int good = w.pixelSizes.front();
        // A valid picture goes first. Without it a writer that refused everything would pass, and
        // it also leaves a file at `path`, so the first refusal has to end with an existing file
        // gone.
        const ImageView fits{pixels.data(), 4, 4, good, 4 * good};
        const std::string path = Path((std::string("f.") + w.name).c_str());
        {
            FileDest dest(path.c_str());
            ASSERT_TRUE(dest.Finish(w.write(dest, fits)));
            EXPECT_TRUE(fs::exists(path));
        }
        // Here the picture is fine and the destination isn't, so the writer itself has to notice.
        FileDest closed;  // never opened
        EXPECT_FALSE(w.write(closed, fits));
        std::vector<ImageView> unfit = {
            {nullptr, 4, 4, good, 4 * good},            // no pixels
            {pixels.data(), 0, 4, good, 4 * good},      // empty
            {pixels.data(), 4, -1, good, 4 * good},     // negative height
            {pixels.data(), 4, 4, good, 4 * good - 1},  // rows overlap
        };
        // Refused before a pixel is read, so the small buffer serves.
        for (auto [width, height] : w.tooLarge)
            unfit.push_back({pixels.data(), width, height, good, std::ptrdiff_t{width} * good});
        // Adds the pixel sizes a writer doesn't list. For the GIF row, which takes 1, these are 2,
        // 3, 4 and 8.
        for (int size : {1, 2, 3, 4, 8})
            if (std::find(w.pixelSizes.begin(), w.pixelSizes.end(), size) == w.pixelSizes.end())
                unfit.push_back({pixels.data(), 4, 4, size, 4 * size});
        for (const ImageView& v : unfit) {
            FileDest dest(path.c_str());
            // The writer runs first and its result is handed to Finish, which passes the failure
            // on. Afterwards nothing may remain at the path, not even a partly written file.
            EXPECT_FALSE(dest.Finish(w.write(dest, v)));
            EXPECT_FALSE(fs::exists(path)) << v.width << "x" << v.height << "x" << v.bytesPerPixel;
        }
    }
}

#if !defined(_WIN32)  // Windows keeps no device files in its folders that a removal could lose
// Finish(false) removes an ordinary output file, but the same step on a device node would delete
// it from the system when the tests run as root.
TEST_F(KitWriters, AFailedWriteToADeviceLeavesTheDevice) {
    FileDest dest("/dev/null");
    // Without this check the test would prove nothing, since a destination that failed to open
    // would have nothing to remove.
    ASSERT_TRUE(dest.isOpen());
    EXPECT_FALSE(dest.Finish(false));
    EXPECT_TRUE(fs::exists("/dev/null"));
}
#endif

// JPEG is lossy, so the pixels are compared within a tolerance instead of byte for byte. The
// header fields must match exactly.
TEST_F(KitWriters, JpegStoresDensityAndStaysCloseToThePicture) {
    // A smooth picture, so that quality 90 keeps every channel within a few levels.
    for (int bytesPerPixel : {3, 4}) {
        std::vector<std::uint8_t> pixels(32 * 16 * bytesPerPixel);
        // The values rise by 4 per pixel along a row and reach at most 31 * 4 + 80 = 204, so the
        // mask doesn't wrap and no sharp edge appears. A fourth byte stays 0 and takes no part in
        // the comparison.
        for (int i = 0; i < 32 * 16; ++i)
            for (int c = 0; c < 3; ++c)
                pixels[i * bytesPerPixel + c] = static_cast<std::uint8_t>(((i % 32) * 4 + c * 40) & 0xFF);
        const ImageView view{pixels.data(), 32, 16, bytesPerPixel, 32 * bytesPerPixel};
        const std::string path = Path("q.jpg");
        // The two settings describe nearly the same density, 300 per inch and 118 per centimetre,
        // so the stored unit has to be right as well as the numbers.
        for (const Resolution& r : {Resolution{300, 300, 1}, Resolution{118, 118, 2}}) {
            {
                FileDest dest(path.c_str());
                ASSERT_TRUE(dest.Finish(WriteJPEG(dest, view, 90, &r)));
            }
            std::FILE* file = std::fopen(path.c_str(), "rb");
            jpeg_decompress_struct info{};
            jpeg_error_mgr errors{};
            // The error manager must be in place before the decompressor is created, because
            // creating it can already report an error. The standard one ends the program on a
            // fatal error, so a badly broken file stops the whole run instead of failing one
            // expectation.
            info.err = jpeg_std_error(&errors);
            jpeg_create_decompress(&info);
            jpeg_stdio_src(&info, file);
            ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK);
            EXPECT_EQ(info.density_unit, r.unit);
            EXPECT_EQ(info.X_density, r.horizontal);
            EXPECT_EQ(info.Y_density, r.vertical);
            // Has to come after the header is read, which sets the default, and before
            // decompression starts, which fixes the output layout.
            info.out_color_space = JCS_RGB;
            jpeg_start_decompress(&info);
            ASSERT_EQ(info.output_width, 32u);
            ASSERT_EQ(info.output_height, 16u);
            std::vector<std::uint8_t> row(32 * 3);
            // Holds the largest difference of one channel over the whole picture. A single bad
            // pixel thus counts, where an average would hide it.
            int worst = 0;
            for (int y = 0; y < 16; ++y) {
                JSAMPROW p = row.data();
                jpeg_read_scanlines(&info, &p, 1);
                for (int x = 0; x < 32; ++x)
                    for (int c = 0; c < 3; ++c)
                        worst = std::max(worst, std::abs(row[x * 3 + c] - view.row(y)[x * bytesPerPixel + c]));
            }
            jpeg_finish_decompress(&info);
            jpeg_destroy_decompress(&info);
            std::fclose(file);
            EXPECT_LE(worst, 12);
        }
    }
    // Out-of-range density is refused rather than cut.
    Picture picture(4, 4, 3);
    FileDest dest(Path("r.jpg").c_str());
    // The density fields hold 16 bits. Cut to that width, 70000 would turn into 4464 and the file
    // would state a wrong resolution without any error.
    const Resolution tooDense{70000, 70000, 1};
    EXPECT_FALSE(WriteJPEG(dest, picture.view, 75, &tooDense));
}

// libtiff reads the file back, so the tags and the pixel data are both checked by a second
// implementation.
TEST_F(KitWriters, TiffKeepsEveryByteAlphaAndResolution) {
    for (int bytesPerPixel : {3, 4}) {
        Picture picture(300, 40, bytesPerPixel);  // several strips
        const std::string path = Path("t.tif");
        {
            FileDest dest(path.c_str());
            const Resolution r{150, 150, 2};
            ASSERT_TRUE(dest.Finish(WriteTIFF(dest, picture.view, &r)));
        }
        TIFF* tiff = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tiff, nullptr);
        // TIFFGetField takes untyped pointers, so the compiler can't catch a wrong type. These
        // widths must match what libtiff stores for each tag, or it would write past the variable.
        std::uint32_t width = 0, height = 0;
        std::uint16_t samples = 0, unit = 0, extraCount = 0;
        std::uint16_t* extra = nullptr;
        float xres = 0, yres = 0;
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xres);
        TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yres);
        TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
        EXPECT_EQ(width, 300u);
        EXPECT_EQ(height, 40u);
        EXPECT_EQ(samples, bytesPerPixel);
        EXPECT_EQ(xres, 150.0f);
        EXPECT_EQ(yres, 150.0f);
        EXPECT_EQ(unit, RESUNIT_INCH);
        // The fourth sample has to be declared as unassociated alpha, which tells readers that the
        // colours are not premultiplied. `extra` points into memory owned by the open file and is
        // read before TIFFClose.
        if (bytesPerPixel == 4) {
            ASSERT_TRUE(TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra));
            ASSERT_EQ(extraCount, 1);
            EXPECT_EQ(extra[0], EXTRASAMPLE_UNASSALPHA);
        }
        // Scanlines are read from top to bottom, because compressed strips don't allow free access
        // to rows. A row holds 900 or 1200 bytes with the samples of a pixel side by side, so a
        // file with separate colour planes would not match.
        std::vector<std::uint8_t> decoded, row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
        for (std::uint32_t y = 0; y < height; ++y) {
            ASSERT_EQ(TIFFReadScanline(tiff, row.data(), y, 0), 1);
            decoded.insert(decoded.end(), row.begin(), row.end());
        }
        TIFFClose(tiff);
        EXPECT_EQ(decoded, picture.Packed());
    }
}

// Covers a picture with no transparent index (-1) and one where index 3 is transparent. The
// indices have to come back unchanged in both.
TEST_F(KitWriters, GifKeepsIndicesPaletteAndTransparency) {
    Picture indices(21, 9, 1);
    // Brings the indices into 0 to 4, the range of the five-colour palette, and touches the
    // padding too.
    for (auto& b : indices.bytes) b %= 5;
    Palette palette;
    palette.count = 5;
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 3; ++c) palette.rgb[i][c] = static_cast<std::uint8_t>(i * 50 + c);
    for (int transparent : {-1, 3}) {
        const std::string path = Path("g.gif");
        {
            FileDest dest(path.c_str());
            ASSERT_TRUE(dest.Finish(WriteGIF(dest, indices.view, palette, transparent)));
        }
        int error = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(DGifSlurp(gif), GIF_OK);
        ASSERT_EQ(gif->ImageCount, 1);
        EXPECT_EQ(gif->SWidth, 21);
        EXPECT_EQ(gif->SHeight, 9);
        ASSERT_NE(gif->SColorMap, nullptr);
        // A GIF colour table has a power-of-two size, so five colours take a table of 8.
        EXPECT_EQ(gif->SColorMap->ColorCount, 8);  // the smallest power of two
        // Green is channel 1, so entry i must hold i * 50 + 1. Checking the middle channel also
        // tells a shifted table from a correct one.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(gif->SColorMap->Colors[i].Green, i * 50 + 1);
        const std::vector<std::uint8_t> decoded(gif->SavedImages[0].RasterBits,
                                                gif->SavedImages[0].RasterBits + 21 * 9);
        EXPECT_EQ(decoded, indices.Packed());
        GraphicsControlBlock control{};
        // giflib reports an error when the image has no control block. That case counts as -1
        // here, so a writer may leave the block out when nothing is transparent.
        const bool hasControl = DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK;
        EXPECT_EQ(hasControl ? control.TransparentColor : -1, transparent);
        DGifCloseFile(gif, &error);
    }
    // An index beyond the palette is refused.
    indices.view.row(4)[7] = 5;
    FileDest dest(Path("h.gif").c_str());
    EXPECT_FALSE(dest.Finish(WriteGIF(dest, indices.view, palette, -1)));
    EXPECT_FALSE(fs::exists(Path("h.gif")));
}

// When the colours fit the limit, the palette must hold them exactly, and dithering must change
// nothing because there is no error to spread.
TEST(Quantizer, KeepsAFewColoursExactly) {
    Picture rgb(40, 30, 3);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            for (int c = 0; c < 3; ++c)
                rgb.view.row(y)[3 * x + c] = static_cast<std::uint8_t>(((x / 4) * 25 + (y / 10) * 80 + c) & 0xFF);
    std::vector<std::uint8_t> indices(40 * 30);
    const ImageView out{indices.data(), 40, 30, 1, 40};
    Palette palette;
    for (bool dither : {false, true}) {
        ASSERT_TRUE(QuantizeToPalette(rgb.view, out, 256, dither, palette));
        EXPECT_EQ(palette.count, 30);
        for (int i = 1; i < palette.count; ++i)
            EXPECT_LT(std::memcmp(palette.rgb[i - 1], palette.rgb[i], 3), 0);  // ascending
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                EXPECT_EQ(std::memcmp(palette.rgb[indices[y * 40 + x]], rgb.view.row(y) + 3 * x, 3), 0);
    }
    Palette single;
    // A limit of one is the lower end of the accepted range.
    ASSERT_TRUE(QuantizeToPalette(rgb.view, out, 1, false, single));
    EXPECT_EQ(single.count, 1);
}

// Measures quality with far more colours than the palette can hold, at a large and a small palette
// size, each with and without dithering.
TEST(Quantizer, ReducesManyColoursToAFaithfulPalette) {
    // A smooth two-dimensional ramp of 65536 colours in a 256 x 256 picture.
    std::vector<std::uint8_t> pixels(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            std::uint8_t* p = &pixels[(y * 256 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            // Blue follows from red and green, so the colours lie on a sloping plane. Red and
            // green alone already make every pixel's colour unique.
            p[2] = static_cast<std::uint8_t>((x + y) / 2);
            p[3] = 0;  // not read
        }
    const ImageView rgba{pixels.data(), 256, 256, 4, 256 * 4};
    std::vector<std::uint8_t> indices(256 * 256), again(256 * 256);
    for (int colours : {256, 16}) {
        for (bool dither : {false, true}) {
            SCOPED_TRACE(testing::Message() << colours << " colours, dither " << dither);
            Palette palette, palette2;
            ASSERT_TRUE(QuantizeToPalette(rgba, {indices.data(), 256, 256, 1, 256}, colours, dither, palette));
            EXPECT_EQ(palette.count, colours);
            // Needs 64 bits: 196608 channel values with an error of up to 255 could add up to
            // about 12.8 billion.
            std::int64_t squared = 0;
            std::int64_t meanError[3] = {0, 0, 0};
            for (int i = 0; i < 256 * 256; ++i)
                for (int c = 0; c < 3; ++c) {
                    const int e = palette.rgb[indices[i]][c] - pixels[i * 4 + c];
                    squared += e * e;
                    // Keeps the sign, so errors up and down cancel and what remains is a shift of
                    // the average colour.
                    meanError[c] += e;
                }
            const double rms = std::sqrt(static_cast<double>(squared) / (256.0 * 256 * 3));
            // Dithering trades a little per-pixel error for the right average.
            EXPECT_LT(rms, (colours == 256 ? 5.0 : 19.0) + (dither ? 1.5 : 0.0) * (colours == 256 ? 1 : 3));
            // Dithering keeps the average colour of the picture.
            if (dither) {
                // The division is between integers, so a result below 1 means that the average of
                // a channel moved by less than one level.
                for (auto e : meanError) EXPECT_LT(std::abs(e) / (256 * 256), 1);
            }
            // The same input gives the same output.
            ASSERT_TRUE(QuantizeToPalette(rgba, {again.data(), 256, 256, 1, 256}, colours, dither, palette2));
            EXPECT_EQ(again, indices);
        }
    }
}

// Each call changes one thing about a valid request: a palette size outside 1 to 256, an output of
// another width or pixel size, an input of one byte per pixel, or no input pixels.
TEST(Quantizer, RefusesUnfitArguments) {
    std::vector<std::uint8_t> rgb(12, 0), indices(4);
    const ImageView in{rgb.data(), 2, 2, 3, 6}, out{indices.data(), 2, 2, 1, 2};
    Palette palette;
    EXPECT_FALSE(QuantizeToPalette(in, out, 0, false, palette));
    EXPECT_FALSE(QuantizeToPalette(in, out, 257, false, palette));
    EXPECT_FALSE(QuantizeToPalette(in, {indices.data(), 1, 2, 1, 2}, 256, false, palette));
    // This view claims 12 bytes over a buffer of 4, so the refusal has to come before the first
    // index is written.
    EXPECT_FALSE(QuantizeToPalette(in, {indices.data(), 2, 2, 3, 6}, 256, false, palette));
    EXPECT_FALSE(QuantizeToPalette({rgb.data(), 2, 2, 1, 2}, out, 256, false, palette));
    EXPECT_FALSE(QuantizeToPalette({nullptr, 2, 2, 3, 6}, out, 256, false, palette));
}

}  // namespace
}  // namespace orv::kit
