/*
 * Renders small WMF and EMF files built in memory and compares single pixels with the colours
 * their records should leave. The support helpers supply whole sample files and append records,
 * and EmfWith wraps a test's own records in a valid header and end record. The bytes then go
 * through RenderMetafile, where a size of 0 x 0 asks for the picture's own size, and At picks
 * pixels from the result. Colours passed in have red in the lowest byte, while the pixels compared
 * are in red, green, blue order. Expected points lie inside a shape or just beyond its edge, so a
 * wrong position or scale shows up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "kit/metafile.h"
#include "support/picture_files.h"

namespace orv::kit {
namespace {

using test::ByteVector;
using test::MakeEMF;
using test::MakeWMF;
using test::PutLE;
using test::WmfRecord;

// Rows follow each other without padding, so the offset is (y * width + x) * bytesPerPixel. An
// alpha byte is ignored, and the caller must keep x and y inside the picture, as nothing checks
// them.
std::array<std::uint8_t, 3> At(const OwnedImage& img, int x, int y) {
    const std::uint8_t* p = img.pixels.data() + (static_cast<std::size_t>(y) * img.width + x) * img.bytesPerPixel;
    return {p[0], p[1], p[2]};
}

using C = std::array<std::uint8_t, 3>;

TEST(Metafile, WmfPlaysShapesAndBitmapsStretchedToTheRequestedSize) {
    const ByteVector wmf = MakeWMF();
    const Bytes bytes(wmf.data(), wmf.size());
    // The magenta background is not among the expected colours, so an area that was left unpainted
    // can't pass for a painted one.
    const auto own = RenderMetafile(bytes, 0, 0, 0x00FF00FF);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->width, 100);
    EXPECT_EQ(own->height, 50);
    EXPECT_EQ(At(*own, 10, 10), (C{255, 0, 0}));
    EXPECT_EQ(At(*own, 60, 10), (C{0, 0, 255}));  // the DIB's top-left
    EXPECT_EQ(At(*own, 90, 10), (C{0, 255, 0}));  // top-right
    EXPECT_EQ(At(*own, 60, 40), (C{255, 0, 0}));  // bottom-left
    EXPECT_EQ(At(*own, 90, 40), (C{255, 255, 255}));

    // The two axes scale independently, here by 0.4 and 0.6. Pixel (19, 29) falls near (49, 49) of
    // the original, still in the red left half, and (39, 29) falls in the bitmap's white corner.
    const auto asked = RenderMetafile(bytes, 40, 30, 0x00FF00FF);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->width, 40);
    EXPECT_EQ(asked->height, 30);
    EXPECT_EQ(At(*asked, 19, 29), (C{255, 0, 0}));
    EXPECT_EQ(At(*asked, 39, 29), (C{255, 255, 255}));
    EXPECT_FALSE(RenderMetafile(bytes, 10001, 10, 0));
}

// Without the placeable header the size comes from the window records, which gives 200 x 100 here
// instead of 100 x 50.
TEST(Metafile, WmfWithoutPlaceableHeaderUsesItsWindowAndShowsTheBackground) {
    ByteVector wmf = MakeWMF(false);
    const auto img = RenderMetafile(Bytes(wmf.data(), wmf.size()), 0, 0, 0x00336699);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 200);
    EXPECT_EQ(img->height, 100);
    // A background-only picture: drop the drawing records after the window.
    ByteVector bare(wmf.begin(), wmf.begin() + 18 + 10 + 10);
    WmfRecord(bare, 0x0000, {});
    // The header states the file's length in 16-bit words, and its low bytes are at offset 6. It
    // has to be brought in line with the shortened file, or the header would promise more data
    // than there is.
    bare[6] = static_cast<std::uint8_t>(bare.size() / 2);
    bare[7] = 0;
    // One byte short of what the header states: truncated, refused.
    EXPECT_FALSE(RenderMetafile(Bytes(bare.data(), bare.size() - 1), 4, 4, 0));
    const auto empty = RenderMetafile(Bytes(bare.data(), bare.size()), 4, 4, 0x00336699);
    ASSERT_TRUE(empty);
    // 0x00336699 has red in its lowest byte, so the pixel reads 0x99, 0x66, 0x33.
    EXPECT_EQ(At(*empty, 3, 3), (C{0x99, 0x66, 0x33}));
}

TEST(Metafile, EmfPlaysFillsAndWideLinesInItsFrame) {
    const ByteVector emf = MakeEMF();
    const auto img = RenderMetafile(Bytes(emf.data(), emf.size()), 0, 0, 0x00FFFFFF);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 64);
    EXPECT_EQ(img->height, 32);
    EXPECT_EQ(At(*img, 16, 12), (C{0, 255, 0}));
    EXPECT_EQ(At(*img, 1, 1), (C{255, 255, 255}));  // outside the ellipse
    EXPECT_EQ(At(*img, 60, 4), (C{0, 0, 255}));
    EXPECT_EQ(At(*img, 42, 20), (C{255, 255, 255}));  // outside the triangle
    // The line is several pixels wide, so rows 28 to 30 must all be black while row 25 stays
    // background.
    for (int y : {28, 29, 30}) EXPECT_EQ(At(*img, 50, y), (C{0, 0, 0}));
    EXPECT_EQ(At(*img, 50, 25), (C{255, 255, 255}));
    const auto doubled = RenderMetafileToRGBA(Bytes(emf.data(), emf.size()), 128, 64, 0);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->bytesPerPixel, 4);
    // Point (16, 12) moves to (32, 24) at double size, and the + 1 selects its green byte. The
    // background is black this time, so the 255 has to come from the ellipse.
    EXPECT_EQ(doubled->pixels[(12 * 2 * 128 + 16 * 2) * 4 + 1], 255);
    // The corner is plain background, given as 0 with no alpha of its own, and still has to come
    // out opaque.
    EXPECT_EQ(doubled->pixels[3], 255);
}

}  // namespace
}  // namespace orv::kit

namespace orv::kit {
namespace {

// The header of MakeEMF (a 64 x 32 frame) followed by the given records and the end record.
ByteVector EmfWith(const std::function<void(ByteVector&)>& records) {
    const ByteVector full = test::MakeEMF();
    // 88 bytes are the basic EMF header, and the records start right after it.
    ByteVector f(full.begin(), full.begin() + 88);
    records(f);
    // Type 14 ends the file. Its last value repeats the record's own size: 8 bytes of type and
    // size plus three values of 4 make 20.
    test::EmfRecord(f, 14, {0, 0, 20});
    const auto bytes = static_cast<std::uint32_t>(f.size());
    // The header keeps the file size in bytes 48 to 51, low byte first. Without this it would
    // still state the length of the sample the header came from.
    for (int i = 0; i < 4; ++i) f[48 + i] = static_cast<std::uint8_t>(bytes >> (8 * i));
    return f;
}

// Both record types have to put the same four pixels at the same place, so one set of checks
// serves them.
TEST(Metafile, EmfBitmapRecordsPlaceTheBitmapAtTheirDestination) {
    const ByteVector dib = test::SmallDIB();  // 40-byte header, no colour table, then the bits
    const auto infoBytes = 40, bitsBytes = static_cast<std::int32_t>(dib.size()) - 40;
    struct Case {
        const char* name;
        ByteVector file;
    } cases[] = {
        // SetDIBitsToDevice: at (32, 0), its own size 2 x 2, scaled by nothing.
        {"set bits to device", EmfWith([&](ByteVector& f) {
             // The offsets count from the start of the record. 8 bytes of type and size plus 17
             // values of 4 make 76, where the bitmap header begins, and its bits follow 40 bytes
             // later. The stretching record has 18 values, hence 80.
             test::EmfRecord(f, 80, {0, 0, 0, 0, 32, 0, 0, 0, 2, 2, 76, infoBytes, 76 + infoBytes, bitsBytes, 0, 0, 2},
                             dib);
         })},
        // StretchDIBits: the whole bitmap over 2 x 2 pixels at (32, 0).
        {"stretch bits", EmfWith([&](ByteVector& f) {
             test::EmfRecord(
                 f, 81, {0, 0, 0, 0, 32, 0, 0, 0, 2, 2, 80, infoBytes, 80 + infoBytes, bitsBytes, 0, 0x00CC0020, 2, 2},
                 dib);
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto img = RenderMetafile(Bytes(c.file.data(), c.file.size()), 0, 0, 0x00808080);
        ASSERT_TRUE(img);
        EXPECT_EQ(At(*img, 32, 0), (C{0, 0, 255}));
        EXPECT_EQ(At(*img, 33, 0), (C{0, 255, 0}));
        EXPECT_EQ(At(*img, 32, 1), (C{255, 0, 0}));
        EXPECT_EQ(At(*img, 33, 1), (C{255, 255, 255}));
        // The pixel just right of the bitmap must keep the grey background, which shows that the
        // bitmap wasn't widened.
        EXPECT_EQ(At(*img, 34, 0), (C{128, 128, 128}));
    }
}

// AlphaBlend: premultiplied per-pixel alpha, or one constant alpha for the whole bitmap.
TEST(Metafile, EmfAlphaBlendMixesTheBitmapOverWhatIsThere) {
    ByteVector dib;  // 2 x 1, 32 bits: red premultiplied at alpha 128, then fully transparent
    for (std::uint32_t v : {40u, 2u, 1u}) PutLE(dib, v, 4);
    PutLE(dib, 1, 2);
    PutLE(dib, 32, 2);
    for (int i = 0; i < 6; ++i) PutLE(dib, 0, 4);
    // Pixels are stored as blue, green, red, alpha, so the first is red 128 at alpha 128.
    dib.insert(dib.end(), {0, 0, 128, 128, 0, 0, 0, 0});
    struct Case {
        std::uint32_t function;
        C first, second;
    } cases[] = {
        {0x01FF0000u, {255, 127, 127}, {255, 255, 255}},  // per-pixel alpha
        {0x00800000u, {191, 127, 127}, {127, 127, 127}},  // constant alpha 128, pixel alpha unused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        const ByteVector emf = EmfWith([&](ByteVector& f) {
            test::EmfRecord(f, 114,
                            {0, 0, 0,   0,  10,  5, 2, 1, static_cast<std::int32_t>(c.function), 0, 0, 0, 0, 0, 0, 0, 0,
                             0, 0, 108, 40, 148, 8, 2, 1},
                            dib);
        });
        const auto img = RenderMetafile(Bytes(emf.data(), emf.size()), 0, 0, 0x00FFFFFF);
        ASSERT_TRUE(img);
        EXPECT_EQ(At(*img, 10, 5), c.first);
        EXPECT_EQ(At(*img, 11, 5), c.second);
        EXPECT_EQ(At(*img, 12, 5), (C{255, 255, 255}));
    }
}

// A world transform that overflows every coordinate puts the drawing nowhere.
TEST(Metafile, EmfOverflowingTransformDrawsNothing) {
    const ByteVector dib = test::SmallDIB();
    const ByteVector emf = EmfWith([&](ByteVector& f) {
        ByteVector transform;
        // The factors are close to the largest float, about 3.4e38. An x of 1000 becomes 3e41,
        // which neither a float nor an integer can hold, and converting such a value to an integer
        // is undefined, so it has to be caught before that.
        for (float v : {3.0e38f, 0.0f, 0.0f, -3.0e38f, 3.0e38f, -3.0e38f}) {
            std::uint32_t bits;
            std::memcpy(&bits, &v, 4);
            // Transform values are stored as raw float bits, and copying the bytes is the
            // well-defined way to get them.
            PutLE(transform, bits, 4);
        }
        test::EmfRecord(f, 35, {}, transform);
        test::EmfRecord(f, 81,
                        {0, 0, 0, 0, 1000, -1000, 0, 0, 2, 2, 80, 40, 120, static_cast<std::int32_t>(dib.size()) - 40,
                         0, 0x00CC0020, 200000, 200000},
                        dib);
        test::EmfRecord(f, 42, {-5, -5, 70, 40});
    });
    const auto img = RenderMetafile(Bytes(emf.data(), emf.size()), 0, 0, 0x00808080);
    ASSERT_TRUE(img);
    for (std::size_t i = 0; i < img->pixels.size(); ++i)
        ASSERT_TRUE(img->pixels[i] == 128 || img->pixels[i] == 255 || img->pixels[i] == 0);
}

// Paths are not played, and the state a SaveDC stored comes back with RestoreDC.
TEST(Metafile, EmfSkipsPathsAndRestoresSavedState) {
    const ByteVector emf = EmfWith([](ByteVector& f) {
        test::EmfRecord(f, 39, {1, 0, 0x000000FF, 0});  // red brush
        test::EmfRecord(f, 37, {1});
        // The high bit selects a stock object instead of one the file created. Number 8 is the
        // empty pen, so the rectangles get no outline.
        test::EmfRecord(f, 37, {static_cast<std::int32_t>(0x80000008u)});
        test::EmfRecord(f, 33, {});                                        // save (red)
        test::EmfRecord(f, 37, {static_cast<std::int32_t>(0x80000004u)});  // black stock brush
        test::EmfRecord(f, 59, {});                                        // begin path
        test::EmfRecord(f, 43, {0, 0, 64, 32});                            // not drawn
        test::EmfRecord(f, 60, {});                                        // end path
        // -1 means the most recently saved state.
        test::EmfRecord(f, 34, {-1});                                      // restore: red again
        test::EmfRecord(f, 43, {0, 0, 16, 16});
    });
    const auto img = RenderMetafile(Bytes(emf.data(), emf.size()), 0, 0, 0x00FFFFFF);
    ASSERT_TRUE(img);
    EXPECT_EQ(At(*img, 5, 5), (C{255, 0, 0}));
    EXPECT_EQ(At(*img, 40, 20), (C{255, 255, 255}));
}

}  // namespace
}  // namespace orv::kit
