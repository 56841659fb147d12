// The kit's DIBs: what it writes is a real bottom-up 32-bit bitmap that reads back exactly, and it
// reads the 24-bit and 8-bit palette forms other programs put on the clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kit/codecs/codecs.h"
#include "kit/dib.h"

namespace orv::kit {
namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// A 40-byte info header for a BI_RGB bitmap.
std::vector<std::uint8_t> InfoHeader(int width, int height, int bits, int colours) {
    std::vector<std::uint8_t> h(40, 0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) h[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, 40);
    put(4, static_cast<std::uint32_t>(width));
    put(8, static_cast<std::uint32_t>(height));
    h[12] = 1;
    h[14] = static_cast<std::uint8_t>(bits);
    put(32, static_cast<std::uint32_t>(colours));
    return h;
}

TEST(Dib, WritesABottomUp32BitBitmapThatReadsBackExactly) {
    const int w = 3, h = 2;
    std::vector<std::uint8_t> rgba(w * h * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 37 + 5);
    ImageView view{rgba.data(), w, h, 4, w * 4};
    ASSERT_EQ(DibBytes(w, h), std::optional<std::size_t>(40 + w * h * 4));
    std::vector<std::uint8_t> dib(*DibBytes(w, h));
    ASSERT_TRUE(RGBAToDIB(view, dib));

    EXPECT_EQ(U32(dib, 0), 40u);
    EXPECT_EQ(U32(dib, 4), 3u);
    EXPECT_EQ(U32(dib, 8), 2u);  // positive height: bottom-up
    EXPECT_EQ(dib[14], 32);
    EXPECT_EQ(U32(dib, 16), 0u);  // no compression
    // The first stored row is the picture's last, as B, G, R, A.
    EXPECT_EQ(dib[40], rgba[w * 4 + 2]);
    EXPECT_EQ(dib[41], rgba[w * 4 + 1]);
    EXPECT_EQ(dib[42], rgba[w * 4 + 0]);
    EXPECT_EQ(dib[43], rgba[w * 4 + 3]);

    int rw = 0, rh = 0;
    EXPECT_TRUE(DIBWidth(dib, &rw));
    EXPECT_TRUE(DIBHeight(dib, &rh));
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    const auto back = DIBToRGBA(dib);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::vector<std::uint8_t>(back->pixels.data(), back->pixels.data() + rgba.size()), rgba);

    // With its file header the same bytes are a .bmp file the reader decodes alike.
    const auto fileHeader = BmpFileHeaderFor(dib);
    ASSERT_TRUE(fileHeader);
    std::vector<std::uint8_t> file(fileHeader->begin(), fileHeader->end());
    file.insert(file.end(), dib.begin(), dib.end());
    EXPECT_EQ(U32(file, 2), file.size());
    EXPECT_EQ(U32(file, 10), 54u);
    const auto decoded = DecodeBMP(file, {});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, w);
    EXPECT_EQ(std::memcmp(decoded->pixels.data(), rgba.data(), 3), 0);
}

TEST(Dib, ReadsThe24BitAnd8BitPaletteForms) {
    // 24 bits, 2 x 2, bottom-up, rows padded to 4 bytes.
    std::vector<std::uint8_t> dib24 = InfoHeader(2, 2, 24, 0);
    const std::uint8_t bits24[] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    dib24.insert(dib24.end(), std::begin(bits24), std::end(bits24));
    const auto a = DIBToRGBA(dib24);
    ASSERT_TRUE(a);
    const std::uint8_t want24[] = {9, 8, 7, 255, 12, 11, 10, 255, 3, 2, 1, 255, 6, 5, 4, 255};
    EXPECT_EQ(std::memcmp(a->pixels.data(), want24, sizeof want24), 0);

    // 8 bits through a two-colour table, top-down (negative height).
    std::vector<std::uint8_t> dib8 = InfoHeader(2, -1, 8, 2);
    const std::uint8_t table[] = {10, 20, 30, 0, 40, 50, 60, 0};
    dib8.insert(dib8.end(), std::begin(table), std::end(table));
    const std::uint8_t bits8[] = {1, 0, 0, 0};
    dib8.insert(dib8.end(), std::begin(bits8), std::end(bits8));
    int h = 0;
    EXPECT_TRUE(DIBHeight(dib8, &h));
    EXPECT_EQ(h, 1);
    const auto b = DIBToRGBA(dib8);
    ASSERT_TRUE(b);
    const std::uint8_t want8[] = {60, 50, 40, 255, 30, 20, 10, 255};
    EXPECT_EQ(std::memcmp(b->pixels.data(), want8, sizeof want8), 0);
}

TEST(Dib, A32BitBitmapThatLeavesTheFourthByteZeroIsOpaque) {
    std::vector<std::uint8_t> dib = InfoHeader(1, 1, 32, 0);
    const std::uint8_t bits[] = {1, 2, 3, 0};
    dib.insert(dib.end(), std::begin(bits), std::end(bits));
    const auto image = DIBToRGBA(dib, 255);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels[3], 255);
}

// image/bmp carries whole files: the bits lie where the file header says, a gap included, and
// an offset into the headers falls back to the bits after the colour table.
TEST(Dib, ABmpFileReadsWithItsAlphaFromWhereItsHeaderPutsTheBits) {
    std::vector<std::uint8_t> dib = InfoHeader(2, 1, 32, 0);
    const std::uint8_t bits[] = {1, 2, 3, 40, 4, 5, 6, 50};
    auto file = [&](std::uint32_t bitsAt, std::size_t gap) {
        std::vector<std::uint8_t> f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<std::uint8_t>(bitsAt >> (8 * i)));
        f.insert(f.end(), dib.begin(), dib.end());
        f.insert(f.end(), gap, 0xEE);
        f.insert(f.end(), std::begin(bits), std::end(bits));
        return f;
    };
    const std::uint8_t want[] = {3, 2, 1, 40, 6, 5, 4, 50};
    for (const auto& [bitsAt, gap] : {std::pair{54u, std::size_t{0}}, std::pair{60u, std::size_t{6}},
                                      std::pair{20u, std::size_t{0}}, std::pair{9999u, std::size_t{0}}}) {
        const auto image = BMPFileToRGBA(file(bitsAt, gap));
        ASSERT_TRUE(image) << bitsAt;
        EXPECT_EQ(std::memcmp(image->pixels.data(), want, sizeof want), 0) << bitsAt;
    }
    std::vector<std::uint8_t> notBmp = file(54, 0);
    notBmp[0] = 'X';
    EXPECT_FALSE(BMPFileToRGBA(notBmp));
    EXPECT_FALSE(BMPFileToRGBA(std::vector<std::uint8_t>(notBmp.begin(), notBmp.begin() + 13)));

    // RGBAToBMPFile writes the same form: the file header, then RGBAToDIB's bitmap.
    std::uint8_t rgba[8] = {3, 2, 1, 40, 6, 5, 4, 50};
    const auto written = RGBAToBMPFile(ImageView{rgba, 2, 1, 4, 8});
    ASSERT_EQ(written.size(), 14u + 40 + 8);
    EXPECT_EQ(U32(written, 10), 54u);
    const auto back = BMPFileToRGBA(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::memcmp(back->pixels.data(), rgba, 8), 0);
    EXPECT_TRUE(RGBAToBMPFile(ImageView{}).empty());
}

TEST(Dib, RefusesWhatIsNotABitmapItCanRead) {
    std::vector<std::uint8_t> whole = InfoHeader(4, 4, 32, 0);
    whole.resize(40 + 64);
    int w = 0;
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + 20),  // header cut short
        std::vector<std::uint8_t>(whole.begin(), whole.end() - 1),     // bits cut short
        InfoHeader(0, 4, 32, 0),                                       // no width
        InfoHeader(20000, 1, 32, 0),                                   // beyond the size limit
    };
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(DIBToRGBA(bad[i])) << "case " << i;
    EXPECT_FALSE(DIBWidth(bad[0], &w));
    EXPECT_FALSE(DIBWidth(bad[3], &w));
    EXPECT_FALSE(DibBytes(0, 5));
    EXPECT_FALSE(DibBytes(40000, 40000));  // over 32 bits
    std::vector<std::uint8_t> small(10);
    std::uint8_t px[4] = {};
    EXPECT_FALSE(RGBAToDIB(ImageView{px, 1, 1, 4, 4}, small));
}

}  // namespace
}  // namespace orv::kit
