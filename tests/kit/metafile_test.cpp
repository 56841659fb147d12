#include <gtest/gtest.h>

#include "kit/metafile.h"
#include "support/picture_files.h"

namespace orv::kit {
namespace {

using test::ByteVector;
using test::PutLE;

// WMF records: size in 16-bit words, function, parameters.
void WmfRecord(ByteVector& f, std::uint16_t function, std::initializer_list<std::int16_t> params, const ByteVector& tail = {}) {
    PutLE(f, static_cast<std::uint32_t>(3 + params.size() + tail.size() / 2), 4);
    PutLE(f, function, 2);
    for (std::int16_t p : params) PutLE(f, static_cast<std::uint16_t>(p), 2);
    f.insert(f.end(), tail.begin(), tail.end());
}

// A 2 x 2 24-bit DIB, bottom-up: top row blue, green; bottom row red, white.
ByteVector SmallDIB() {
    ByteVector dib;
    for (std::uint32_t v : {40u, 2u, 2u}) PutLE(dib, v, 4);
    PutLE(dib, 1, 2);
    PutLE(dib, 24, 2);
    for (int i = 0; i < 6; ++i) PutLE(dib, 0, 4);
    dib.insert(dib.end(), {0, 0, 255, 255, 255, 255, 0, 0});      // bottom: red, white, pad
    dib.insert(dib.end(), {255, 0, 0, 0, 255, 0, 0, 0});          // top: blue, green, pad
    return dib;
}

// A placeable WMF whose box is 200 x 100 units at 192 units an inch (100 x 50 pixels at 96
// dots an inch): the left half a red rectangle, the right half the small DIB stretched.
ByteVector MakeWMF(bool placeable = true) {
    ByteVector f;
    if (placeable) {
        PutLE(f, 0x9AC6CDD7u, 4);
        PutLE(f, 0, 2);
        for (std::int16_t v : {0, 0, 200, 100}) PutLE(f, static_cast<std::uint16_t>(v), 2);
        PutLE(f, 192, 2);
        PutLE(f, 0, 4);
        PutLE(f, 0, 2);  // checksum, not checked
    }
    PutLE(f, 1, 2);
    PutLE(f, 9, 2);
    PutLE(f, 0x300, 2);
    PutLE(f, 0, 4);
    PutLE(f, 2, 2);  // objects
    PutLE(f, 0, 4);
    PutLE(f, 0, 2);
    WmfRecord(f, 0x020B, {0, 0});
    WmfRecord(f, 0x020C, {100, 200});
    WmfRecord(f, 0x02FC, {0, 0x00FF, 0x0000, 0});  // solid brush, colour value 0x000000FF (red)
    WmfRecord(f, 0x012D, {0});
    WmfRecord(f, 0x02FA, {5, 0, 0, 0, 0});  // null pen
    WmfRecord(f, 0x012D, {1});
    WmfRecord(f, 0x041B, {100, 100, 0, 0});  // rectangle: bottom, right, top, left
    // StretchDIB: rop, usage, source h, w, y, x, destination h, w, y, x.
    WmfRecord(f, 0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 100}, SmallDIB());
    WmfRecord(f, 0x0000, {});
    return f;
}

std::array<std::uint8_t, 3> At(const OwnedImage& img, int x, int y) {
    const std::uint8_t* p = img.pixels.data() + (static_cast<std::size_t>(y) * img.width + x) * img.bytesPerPixel;
    return {p[0], p[1], p[2]};
}

using C = std::array<std::uint8_t, 3>;

TEST(Metafile, WmfPlaysShapesAndBitmapsStretchedToTheRequestedSize) {
    const ByteVector wmf = MakeWMF();
    const Bytes bytes(wmf.data(), wmf.size());
    const auto own = RenderMetafile(bytes, 0, 0, 0x00FF00FF);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->width, 100);
    EXPECT_EQ(own->height, 50);
    EXPECT_EQ(At(*own, 10, 10), (C{255, 0, 0}));
    EXPECT_EQ(At(*own, 60, 10), (C{0, 0, 255}));   // the DIB's top-left
    EXPECT_EQ(At(*own, 90, 10), (C{0, 255, 0}));   // top-right
    EXPECT_EQ(At(*own, 60, 40), (C{255, 0, 0}));   // bottom-left
    EXPECT_EQ(At(*own, 90, 40), (C{255, 255, 255}));

    const auto asked = RenderMetafile(bytes, 40, 30, 0x00FF00FF);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->width, 40);
    EXPECT_EQ(asked->height, 30);
    EXPECT_EQ(At(*asked, 19, 29), (C{255, 0, 0}));
    EXPECT_EQ(At(*asked, 39, 29), (C{255, 255, 255}));
    EXPECT_FALSE(RenderMetafile(bytes, 10001, 10, 0));
}

TEST(Metafile, WmfWithoutPlaceableHeaderUsesItsWindowAndShowsTheBackground) {
    ByteVector wmf = MakeWMF(false);
    const auto img = RenderMetafile(Bytes(wmf.data(), wmf.size()), 0, 0, 0x00336699);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 200);
    EXPECT_EQ(img->height, 100);
    // A background-only picture: drop the drawing records after the window.
    ByteVector bare(wmf.begin(), wmf.begin() + 18 + 10 + 10);
    WmfRecord(bare, 0x0000, {});
    const auto empty = RenderMetafile(Bytes(bare.data(), bare.size()), 4, 4, 0x00336699);
    ASSERT_TRUE(empty);
    EXPECT_EQ(At(*empty, 3, 3), (C{0x99, 0x66, 0x33}));
}

void EmfRecord(ByteVector& f, std::uint32_t type, std::initializer_list<std::int32_t> params, const ByteVector& tail = {}) {
    PutLE(f, type, 4);
    PutLE(f, static_cast<std::uint32_t>(8 + 4 * params.size() + tail.size()), 4);
    for (std::int32_t p : params) PutLE(f, static_cast<std::uint32_t>(p), 4);
    f.insert(f.end(), tail.begin(), tail.end());
}

// An EMF 64 x 32 device pixels (frame given at 1 pixel = 1/4 mm): a green ellipse over the
// left half, a blue triangle in the right half, and a wide black line along the bottom.
ByteVector MakeEMF() {
    ByteVector f;
    ByteVector header;
    for (std::int32_t v : {0, 0, 63, 31, 0, 0, 1600, 800}) PutLE(header, static_cast<std::uint32_t>(v), 4);
    PutLE(header, 0x464D4520u, 4);
    PutLE(header, 0x10000, 4);
    PutLE(header, 0, 4);  // bytes, filled below
    PutLE(header, 0, 4);
    PutLE(header, 4, 2);  // handles
    PutLE(header, 0, 2);
    for (int i = 0; i < 3; ++i) PutLE(header, 0, 4);
    for (std::int32_t v : {64, 32, 16, 8}) PutLE(header, static_cast<std::uint32_t>(v), 4);
    PutLE(f, 1, 4);
    PutLE(f, static_cast<std::uint32_t>(8 + header.size()), 4);
    f.insert(f.end(), header.begin(), header.end());
    EmfRecord(f, 39, {1, 0, 0x0000FF00, 0});  // solid green brush
    EmfRecord(f, 37, {1});
    EmfRecord(f, 37, {static_cast<std::int32_t>(0x80000008u)});  // null pen
    EmfRecord(f, 42, {0, 0, 32, 32});
    EmfRecord(f, 39, {2, 0, 0x00FF0000, 0});  // blue brush
    EmfRecord(f, 37, {2});
    ByteVector tri;
    PutLE(tri, 3, 4);
    for (std::int16_t v : {40, 2, 62, 2, 62, 24}) PutLE(tri, static_cast<std::uint16_t>(v), 2);
    EmfRecord(f, 86, {0, 0, 0, 0}, tri);  // polygon16: bounds, then the points
    EmfRecord(f, 38, {3, 0, 4, 0, 0x00000000});  // black pen 4 wide
    EmfRecord(f, 37, {3});
    EmfRecord(f, 27, {0, 29});
    EmfRecord(f, 54, {63, 29});
    EmfRecord(f, 14, {0, 0, 20});
    return f;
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
    for (int y : {28, 29, 30}) EXPECT_EQ(At(*img, 50, y), (C{0, 0, 0}));
    EXPECT_EQ(At(*img, 50, 25), (C{255, 255, 255}));
    const auto doubled = RenderMetafileToRGBA(Bytes(emf.data(), emf.size()), 128, 64, 0);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->bytesPerPixel, 4);
    EXPECT_EQ(doubled->pixels[(12 * 2 * 128 + 16 * 2) * 4 + 1], 255);
    EXPECT_EQ(doubled->pixels[3], 255);
}

}  // namespace
}  // namespace orv::kit
