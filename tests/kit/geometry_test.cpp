/*
 * Checks operations that move, mix or separate pixels: turns, flips, crops, overlays and channel
 * conversions. Source pictures are filled with bytes derived from their coordinates, so a pixel
 * that lands in the wrong place shows up as a wrong value. The tests work out where each pixel
 * belongs and compare bytes exactly, with SIMD levels, row padding and alignment varied for the
 * turns. Operations get non-owning views of the buffers, so the pictures must outlive the calls.
 * Refused calls return false, and the crop destination is checked to be untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/block_copy.h"
#include "kit/channels.h"
#include "kit/geometry.h"
#include "support/simd_levels.h"

namespace orv::kit {
namespace {

using test::ForEachSimdLevel;

// A picture whose every pixel is distinct: pixel (x, y) holds its own coordinates.
struct Picture {
    int width, height, bytes;
    std::vector<std::uint8_t> data;
    // Rows are packed and the bytes start at zero.
    Picture(int w, int h, int b) : width(w), height(h), bytes(b), data(static_cast<std::size_t>(w) * h * b) {}
    // The view borrows data, so it is good only while this picture lives and its vector isn't
    // resized. The operations write through it straight into data.
    ImageView view() { return {data.data(), width, height, bytes, static_cast<std::ptrdiff_t>(width) * bytes}; }
    std::uint8_t* at(int x, int y) { return data.data() + (static_cast<std::size_t>(y) * width + x) * bytes; }
    static Picture Labelled(int w, int h, int b) {
        Picture p(w, h, b);
        // Even bytes carry the column and odd bytes the row, wrapping at 256. Pixel (2, 1) of a
        // 4-byte picture holds 10, 8, 12, 10.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < b; ++k) p.at(x, y)[k] = static_cast<std::uint8_t>(k % 2 ? y * 7 + k : x * 5 + k);
        return p;
    }
};

// Turns and flips are exact permutations: every destination pixel is the source pixel the
// operation names, for every pixel size and at every SIMD level.
TEST(Geometry, TurnsAndFlipsMoveEveryPixelWhereItBelongs) {
    ForEachSimdLevel([&](simd::Level) {
        for (int b : {1, 2, 3, 4, 8}) {
            // Sizes below and above the vector pieces and blocks, with leftover edges on every side.
            for (auto [w, h] : {std::pair{7, 5}, std::pair{1, 33}, std::pair{40, 37}, std::pair{130, 300},
                                std::pair{67, 513}, std::pair{33, 9}}) {
                Picture s = Picture::Labelled(w, h, b);
                // A quarter turn swaps the sides, so both destinations are h wide and w high.
                Picture cw(h, w, b), ccw(h, w, b);
                ASSERT_TRUE(Turn(s.view(), cw.view(), QuarterTurn::Clockwise));
                ASSERT_TRUE(Turn(s.view(), ccw.view(), QuarterTurn::CounterClockwise));
                // Flips work in place, so each gets its own copy and s stays as the reference.
                Picture fh = s, fv = s;
                ASSERT_TRUE(FlipHorizontal(fh.view()));
                ASSERT_TRUE(FlipVertical(fv.view()));
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // Clockwise, the top row becomes the right column: source (0, 0) goes to
                        // (h - 1, 0). Counter-clockwise it becomes the left column read upwards,
                        // and (0, 0) goes to (0, w - 1).
                        ASSERT_EQ(std::memcmp(cw.at(h - 1 - y, x), s.at(x, y), b), 0) << b << " " << x << "," << y;
                        ASSERT_EQ(std::memcmp(ccw.at(y, w - 1 - x), s.at(x, y), b), 0);
                        ASSERT_EQ(std::memcmp(fh.at(w - 1 - x, y), s.at(x, y), b), 0);
                        ASSERT_EQ(std::memcmp(fv.at(x, h - 1 - y), s.at(x, y), b), 0);
                    }
            }
        }
    });
}

// The 4-byte turn picks its vector path by where the destination's rows start and how long
// they are: whole aligned cache lines are streamed, anything else goes through 4 x 4 pieces,
// and the edges pixel by pixel. Every placement, padding and a bottom-up destination must give
// the same permutation and leave every byte around the picture alone.
TEST(Geometry, FourByteTurnsAreExactWhereverTheDestinationLies) {
    ForEachSimdLevel([&](simd::Level) {
        // Destination rows are h pixels long, here 192, 320 and 1088 bytes, all multiples of 64.
        // With a pad of 0 or 64 each row thus keeps the alignment of the first; a pad of 4 shifts
        // it from row to row.
        for (auto [w, h] : {std::pair{37, 48}, std::pair{20, 80}, std::pair{150, 272}}) {
            Picture s = Picture::Labelled(w, h, 4);
            for (int offset : {0, 2, 4, 12, 16, 36, 60})
                for (int pad : {0, 4, 64})
                    for (bool upward : {false, true})
                        for (QuarterTurn t : {QuarterTurn::Clockwise, QuarterTurn::CounterClockwise}) {
                            const std::ptrdiff_t rowBytes = h * 4 + pad;
                            // The 192 spare bytes cover up to 63 for alignment and 60 for the
                            // offset, and leave at least 69 behind the picture to catch writes
                            // past its end.
                            std::vector<std::uint8_t> memory(static_cast<std::size_t>(rowBytes * w + 192), 0xA5);
                            // Bytes to the next 64-byte boundary. The outer remainder turns 64
                            // into 0 when the buffer is already aligned.
                            const std::size_t align = (64 - reinterpret_cast<std::uintptr_t>(memory.data()) % 64) % 64;
                            std::uint8_t* first = memory.data() + align + offset;  // destination row 0
                            // Starting from the filled buffer keeps 0xA5 in the padding and
                            // margins, so the final comparison also catches stray writes there.
                            std::vector<std::uint8_t> expected = memory;
                            for (int y = 0; y < h; ++y)
                                for (int x = 0; x < w; ++x) {
                                    // r and j are the row and column in the turned picture, worked
                                    // out without regard to how its rows lie in memory.
                                    const int r = t == QuarterTurn::Clockwise ? x : w - 1 - x;
                                    const int j = t == QuarterTurn::Clockwise ? h - 1 - y : y;
                                    // Bottom-up, picture row 0 is the last in memory, so row r
                                    // starts w - 1 - r rows into the block.
                                    const std::ptrdiff_t at = (upward ? w - 1 - r : r) * rowBytes + j * 4;
                                    std::memcpy(expected.data() + align + offset + at, s.at(x, y), 4);
                                }
                            // The upward view points at the last row in memory and steps back with
                            // a negative stride, which describes the same block of bytes.
                            const ImageView d = upward ? ImageView{first + (w - 1) * rowBytes, h, w, 4, -rowBytes}
                                                       : ImageView{first, h, w, 4, rowBytes};
                            ASSERT_TRUE(Turn(s.view(), d, t));
                            ASSERT_EQ(memory, expected)
                                << w << "x" << h << " offset " << offset << " pad " << pad << (upward ? " upward" : "")
                                << (t == QuarterTurn::Clockwise ? " cw" : " ccw");
                        }
        }
    });
}

// Each pass turns a into b and b back into a, so two passes make four turns in one direction. The
// 9 x 4 and 4 x 9 shapes fit each turn in the sequence.
TEST(Geometry, FourQuarterTurnsAndTwoFlipsGiveThePictureBack) {
    for (QuarterTurn t : {QuarterTurn::Clockwise, QuarterTurn::CounterClockwise}) {
        Picture s = Picture::Labelled(9, 4, 4), a = s, b(4, 9, 4);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(Turn(a.view(), b.view(), t));
            ASSERT_TRUE(Turn(b.view(), a.view(), t));
        }
        EXPECT_EQ(a.data, s.data);
    }
    Picture s = Picture::Labelled(6, 3, 3), f = s;
    FlipHorizontal(f.view());
    FlipHorizontal(f.view());
    FlipVertical(f.view());
    FlipVertical(f.view());
    EXPECT_EQ(f.data, s.data);
}

TEST(Geometry, CropCopiesTheRectangleExactly) {
    Picture s = Picture::Labelled(10, 8, 4), d(4, 3, 4);
    // Right and bottom are exclusive: 5 to 9 by 2 to 5 is 4 x 3, exactly the destination's size.
    ASSERT_TRUE(Crop(s.view(), d.view(), {5, 2, 9, 5}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) ASSERT_EQ(std::memcmp(d.at(x, y), s.at(x + 5, y + 2), 4), 0);
}

TEST(Geometry, RefusesBadRectanglesAndSizes) {
    Picture s = Picture::Labelled(10, 8, 4), d(4, 3, 4);
    const std::vector<std::uint8_t> before = d.data;
    // In order: no width, left beyond right, right past the width of 10, negative left, bottom
    // past the height of 8, and a rectangle that fits the source but has 4 rows for a destination
    // of 3.
    const PixelRect bad[] = {{5, 2, 5, 5}, {9, 2, 5, 5}, {7, 2, 11, 5}, {-1, 2, 3, 5}, {6, 6, 10, 9}, {5, 2, 9, 6}};
    for (const PixelRect& r : bad)
        EXPECT_FALSE(Crop(s.view(), d.view(), r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    // A turn of 10 x 8 needs an 8 x 10 destination. The first has the wrong height, the second the
    // right size but the wrong pixel size.
    Picture wrongTurn(8, 8, 4), wrongBytes(8, 10, 3);
    EXPECT_FALSE(Turn(s.view(), wrongTurn.view(), QuarterTurn::Clockwise));
    EXPECT_FALSE(Turn(s.view(), wrongBytes.view(), QuarterTurn::Clockwise));
    EXPECT_FALSE(FlipHorizontal(ImageView{}));
    EXPECT_EQ(d.data, before);
}

TEST(Overlay, MixesAtOpacityAndCopiesAtOne) {
    struct Case {
        double opacity;
        int expected;
    };
    // The block is 200 over a ground of 100, so opacity 0.25 gives 100 + 0.25 * 100 = 125.
    // Opacities below 0 and above 1 act as 0 and 1.
    const Case cases[] = {{1.0, 200}, {0.0, 100}, {0.5, 150}, {-3, 100}, {7, 200}, {0.25, 125}};
    for (const Case& c : cases) {
        Picture s(3, 2, 4), d(3, 2, 4);
        std::memset(s.data.data(), 200, s.data.size());
        std::memset(d.data.data(), 100, d.data.size());
        // The 5 x 5 block is larger than both pictures and is clipped. Placed at column 1, it
        // covers columns 1 and 2 and leaves column 0 alone.
        OverlayRect(d.view(), 1, 0, s.view(), 0, 0, 5, 5, c.opacity);
        EXPECT_EQ(d.at(0, 0)[0], 100) << "outside the block";
        EXPECT_EQ(d.at(1, 1)[3], c.expected) << c.opacity;
        EXPECT_EQ(d.at(2, 0)[0], c.expected);
    }
    // The weight is out of 255, so 255 at weight 128 over 0 gives 128, and full weight returns the
    // first value unchanged.
    EXPECT_EQ(OverlayChannel(255, 0, 128), 128);
    EXPECT_EQ(OverlayChannel(17, 240, 255), 17);
}

TEST(Channels, SplitCombineAndConvertRoundTrip) {
    Picture rgba = Picture::Labelled(5, 3, 4);
    std::array<Picture, 4> planes{Picture(5, 3, 1), Picture(5, 3, 1), Picture(5, 3, 1), Picture(5, 3, 1)};
    std::array<ImageView, 4> views{planes[0].view(), planes[1].view(), planes[2].view(), planes[3].view()};
    ASSERT_TRUE(SplitChannels(rgba.view(), views));
    // Spot check that plane 2 holds the third byte of each pixel. A round trip alone would also
    // pass if splitting and combining mixed up the planes in the same way.
    EXPECT_EQ(planes[2].data[7], rgba.data[7 * 4 + 2]);
    Picture back(5, 3, 4);
    ASSERT_TRUE(CombineChannels(views, back.view()));
    EXPECT_EQ(back.data, rgba.data);

    Picture rgb(5, 3, 3), again(5, 3, 4);
    ASSERT_TRUE(RGBAToRGB(rgba.view(), rgb.view()));
    // The fourth byte was dropped on the way to RGB, so it comes back as the given 77 and not as
    // the original.
    ASSERT_TRUE(RGBToRGBA(rgb.view(), again.view(), 77));
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(std::memcmp(again.data.data() + i * 4, rgba.data.data() + i * 4, 3), 0);
        EXPECT_EQ(again.data[i * 4 + 3], 77);
    }
    ASSERT_TRUE(SwapRedBlue(rgb.view()));
    EXPECT_EQ(rgb.data[0], rgba.data[2]);
    EXPECT_EQ(rgb.data[2], rgba.data[0]);

    // This list has the wrong plane size as well as too few planes for 4-byte pixels. Further
    // down, four planes are offered for 3-byte pixels.
    Picture small(4, 3, 1);
    std::array<ImageView, 1> wrong{small.view()};
    EXPECT_FALSE(SplitChannels(rgba.view(), wrong));
    std::array<ImageView, 4> tooMany{views};
    EXPECT_FALSE(SplitChannels(rgb.view(), tooMany));
}

}  // namespace
}  // namespace orv::kit
