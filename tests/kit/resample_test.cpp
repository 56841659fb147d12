/*
 * Checks Resample and ToGrey8 on small pictures built in memory, against values that can be worked
 * out by hand or against a second run under other settings. A test fills a source Picture, passes
 * its view with a destination view of the wanted size, and then reads the destination's bytes.
 * Several tests walk the whole kernel table, so a filter added there is covered by them at once.
 * The SIMD level and the row cache limit are settings outside the pictures, so a test that changes
 * one has to end the change before it makes its next reference result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kit/grey.h"
#include "kit/resample.h"
#include "kit/resample_kernels.h"
#include "kit/test_hooks.h"
#include "support/simd_levels.h"

namespace orv::kit {
namespace {

// Rows are packed without gaps, and two spare bytes follow the last pixel. The spare bytes take
// the fill value as well, so comparing whole data vectors includes them, while a comparison with a
// source filled with noise from end to end has to leave them out.
struct Picture {
    int width, height, bytes;
    std::vector<std::uint8_t> data;
    Picture(int w, int h, int b, std::uint8_t fill = 0)
        : width(w), height(h), bytes(b), data(static_cast<std::size_t>(w) * h * b + 2, fill) {}
    // 8-byte pixels need an even address; vector storage is aligned for any scalar.
    ImageView view() { return {data.data(), width, height, bytes, static_cast<std::ptrdiff_t>(width) * bytes}; }
    // Coordinates are not checked; callers keep x below width and y below height.
    std::uint8_t* at(int x, int y) { return data.data() + (static_cast<std::size_t>(y) * width + x) * bytes; }
};

std::string Name(ResampleFilter f) { return std::to_string(static_cast<int>(f)); }

// Taken from the kernel table, not from a list kept here, so the two cannot drift apart.
std::vector<ResampleFilter> AllFilters() {
    std::vector<ResampleFilter> v;
    for (const auto& k : kResampleKernels) v.push_back(k.filter);
    return v;
}

// Entry i must hold the filter whose numeric value is i; only then does indexing the table by a
// filter's value reach its own kernel.
TEST(KernelTable, IsInFilterOrder) {
    for (int i = 0; i < kResampleFilterCount; ++i) EXPECT_EQ(static_cast<int>(kResampleKernels[i].filter), i);
}

// Every filter, every pixel size, enlarging, reducing, odd and extreme ratios: a flat picture
// comes out flat with exactly its value, edges included.
TEST(Resample, EveryFilterKeepsAConstantPictureConstant) {
    struct Size {
        int sw, sh, dw, dh;
    };
    // The pairs mix directions on purpose: 13x7 to 40x3 enlarges the width while it reduces the
    // height, and 3000x1 to 1x2 gathers a whole row into one pixel. One-pixel sources leave a
    // kernel nothing but edge to read.
    const Size sizes[] = {{13, 7, 13, 7}, {13, 7, 40, 3}, {40, 30, 10, 8}, {7, 5, 64, 41},  {301, 3, 2, 11},
                          {1, 1, 9, 4},   {9, 4, 1, 1},   {5, 5, 3, 7},    {3000, 1, 1, 2}, {1, 2, 1000, 1}};
    const std::uint8_t values8[] = {0, 1, 127, 254, 255};
    for (ResampleFilter f : AllFilters()) {
        for (const Size& z : sizes) {
            for (int bytes : {1, 3, 4, 8}) {
                for (std::uint8_t v : values8) {
                    // The destination starts as v ^ 0x5A, which differs from v for every v, so a
                    // byte that Resample leaves unwritten fails the check. For v = 255 it starts
                    // as 165.
                    Picture s(z.sw, z.sh, bytes, v), d(z.dw, z.dh, bytes, static_cast<std::uint8_t>(v ^ 0x5A));
                    ASSERT_TRUE(Resample(s.view(), d.view(), f));
                    const std::size_t n = static_cast<std::size_t>(z.dw) * z.dh * bytes;
                    for (std::size_t i = 0; i < n; ++i)
                        ASSERT_EQ(d.data[i], v) << "filter " << Name(f) << " bytes " << bytes << " " << z.sw << "x"
                                                << z.sh << "->" << z.dw << "x" << z.dh << " at " << i;
                }
            }
        }
    }
}

TEST(Resample, SixteenBitConstantsStayExact) {
    for (ResampleFilter f : AllFilters()) {
        // 0x1234 has two different bytes, so swapped bytes or channels handled as separate bytes
        // would show. The test above cannot see this, because its 8-byte pixels repeat one byte
        // throughout.
        for (std::uint16_t v : {std::uint16_t{0xFFFF}, std::uint16_t{0x1234}, std::uint16_t{1}}) {
            Picture s(11, 6, 8), d(25, 4, 8);
            for (int i = 0; i < 11 * 6 * 4; ++i) std::memcpy(s.data.data() + i * 2, &v, 2);
            ASSERT_TRUE(Resample(s.view(), d.view(), f));
            for (int i = 0; i < 25 * 4 * 4; ++i) {
                std::uint16_t got;
                std::memcpy(&got, d.data.data() + i * 2, 2);
                ASSERT_EQ(got, v) << Name(f);
            }
        }
    }
}

// Nearest neighbour copies whole source pixels: the one under each output pixel's centre.
TEST(Resample, NearestPicksTheSourcePixelUnderTheCentre) {
    struct Case {
        int sw, dw;
        std::vector<int> picks;
    };
    // Output x takes source pixel floor((x + 0.5) * sw / dw). For 5 to 3 the centres fall at 0.83,
    // 2.5 and 4.17, giving 0, 2, 4. For 4 to 2 they fall at 1.0 and 3.0, exactly between two
    // pixels, and the right-hand one is taken.
    const Case cases[] = {{4, 2, {1, 3}}, {2, 4, {0, 0, 1, 1}}, {3, 5, {0, 0, 1, 2, 2}}, {5, 3, {0, 2, 4}}};
    for (const Case& c : cases) {
        for (int bytes : {1, 3, 4, 8}) {
            Picture s(c.sw, c.sw, bytes), d(c.dw, c.dw, bytes);
            // With at most five columns and rows, x * 16 + y is different for every pixel, so byte
            // 0 alone tells which source pixel was copied; the b * 64 term makes neighbouring
            // bytes of a pixel differ.
            for (int y = 0; y < c.sw; ++y)
                for (int x = 0; x < c.sw; ++x)
                    for (int b = 0; b < bytes; ++b) s.at(x, y)[b] = static_cast<std::uint8_t>(x * 16 + y + b * 64);
            ASSERT_TRUE(Resample(s.view(), d.view(), ResampleFilter::Nearest));
            for (int y = 0; y < c.dw; ++y)
                for (int x = 0; x < c.dw; ++x)
                    ASSERT_EQ(std::memcmp(d.at(x, y), s.at(c.picks[x], c.picks[y]), bytes), 0)
                        << c.sw << "->" << c.dw << " at " << x << "," << y;
        }
    }
}

// At the same size, interpolating kernels give the picture back exactly; smoothing ones do not.
TEST(Resample, SameSizeIsExactForInterpolatingKernelsOnly) {
    std::mt19937 rng(3);
    Picture s(17, 9, 4);
    for (auto& b : s.data) b = static_cast<std::uint8_t>(rng());
    for (ResampleFilter f : AllFilters()) {
        // These kernels give weight to neighbours even when an output centre lies on a source
        // centre; a cubic B-spline, for instance, weighs 1/6, 2/3, 1/6 there. Noise therefore
        // cannot come back unchanged. A new smoothing filter has to be added to this list.
        const bool smoothing = f == ResampleFilter::Gaussian || f == ResampleFilter::Bell ||
            f == ResampleFilter::BSpline || f == ResampleFilter::Mitchell;
        Picture d(17, 9, 4);
        ASSERT_TRUE(Resample(s.view(), d.view(), f));
        // The last two bytes are left out: they are noise in the source but stay 0 in the
        // destination, as they lie outside the picture.
        const bool same = std::equal(d.data.begin(), d.data.end() - 2, s.data.begin());
        EXPECT_EQ(same, !smoothing) << Name(f);
    }
}

TEST(Resample, AreaAverageIsTheMeanOfTheCoveredArea) {
    struct Case {
        std::vector<int> in, out;
    };
    // From 3 to 2 pixels each output covers 1.5 source pixels: (0 + 90 / 2) / 1.5 = 30 and (90 / 2
    // + 180) / 1.5 = 150. From 6 to 2 the means are 255 / 3 = 85 and 510 / 3 = 170.
    const Case cases[] = {
        {{10, 20, 30, 41}, {15, 36}},  // halves round to nearest, up
        {{0, 90, 180}, {30, 150}},     // 2/3 + 1/3 of a pixel
        {{0, 255, 0, 255, 0, 255}, {85, 170}},
        {{60}, {60, 60, 60}},  // enlarging spreads the pixel
    };
    for (const Case& c : cases) {
        const int sw = static_cast<int>(c.in.size()), dw = static_cast<int>(c.out.size());
        Picture s(sw, 1, 1), d(dw, 1, 1);
        for (int x = 0; x < sw; ++x) s.data[x] = static_cast<std::uint8_t>(c.in[x]);
        ASSERT_TRUE(Resample(s.view(), d.view(), ResampleFilter::AreaAverage));
        for (int x = 0; x < dw; ++x) EXPECT_EQ(d.data[x], c.out[x]) << sw << "->" << dw << " at " << x;
    }
}

// Reducing widens the kernel: one-pixel stripes reduced three times turn grey under every
// filter; a kernel that only interpolated would land on pure black or white.
TEST(Resample, ReducingDoesNotAliasFineStripes) {
    Picture s(48, 6, 4);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 48; ++x) std::memset(s.at(x, y), x % 2 ? 255 : 0, 4);
    for (ResampleFilter f : AllFilters()) {
        // Nearest copies single pixels, so it can only give 0 or 255 here.
        if (f == ResampleFilter::Nearest) continue;
        Picture d(16, 2, 4);
        ASSERT_TRUE(Resample(s.view(), d.view(), f));
        // A plain mean of three stripes is 85 or 170, depending on whether one or two of them are
        // white. The band from 64 to 191 leaves room for kernels that weigh the stripes unevenly.
        for (std::size_t i = 0; i < 16 * 2 * 4; ++i)
            ASSERT_TRUE(d.data[i] >= 64 && d.data[i] <= 191) << Name(f) << " " << int(d.data[i]);
    }
}

// Ringing over a hard edge is clamped, never wrapped: the dark side stays dark.
TEST(Resample, OvershootIsClampedAtBothEnds) {
    for (int bytes : {1, 8}) {
        Picture s(8, 1, bytes), d(64, 1, bytes);
        // The source is black up to pixel 3 and white from pixel 4, which puts the edge at output
        // 32 of 64.
        for (int x = 4; x < 8; ++x) std::memset(s.at(x, 0), 255, bytes);
        for (ResampleFilter f : {ResampleFilter::Lanczos3, ResampleFilter::Sinc, ResampleFilter::Cubic1}) {
            ASSERT_TRUE(Resample(s.view(), d.view(), f));
            // Outputs 0 to 15 lie over source pixels 0 and 1, away from the edge, where ringing is
            // small but can go below zero. Wrapped, a value of -3 would read 253 and break the
            // limit of 16. For 8-byte pixels the last byte is the high byte of a 16-bit channel on
            // a little-endian machine, so the same limits serve both sizes.
            for (int x = 0; x < 16; ++x) ASSERT_LE(d.at(x, 0)[bytes - 1], 16) << Name(f) << " " << x;
            for (int x = 48; x < 64; ++x) ASSERT_GE(d.at(x, 0)[bytes - 1], 239) << Name(f) << " " << x;
        }
    }
}

// The vector loops give exactly what the plain loops give, at every SIMD level: tails, runs
// moved inside the row and pictures too narrow for them included.
TEST(Resample, EveryLevelMatchesThePlainLoopsBitForBit) {
    struct Size {
        int sw, sh, dw, dh;
    };
    const Size sizes[] = {{67, 23, 17, 9}, {19, 11, 53, 31}, {3, 40, 37, 2}, {130, 5, 129, 5}, {5, 3, 4, 2}};
    std::mt19937 rng(11);
    for (ResampleFilter f : AllFilters()) {
        for (const Size& z : sizes) {
            for (int bytes : {1, 4}) {
                Picture s(z.sw, z.sh, bytes);
                // About a quarter of the bytes are forced to 0 or 255, so that sharp jumps drive
                // the kernels with negative weights into clamping.
                for (auto& b : s.data) b = static_cast<std::uint8_t>(rng() % 4 == 0 ? (rng() & 1) * 255 : rng());
                Picture plain(z.dw, z.dh, bytes);
                {
                    // The inner braces end this object's life before the loop over the levels
                    // starts.
                    const test::ScopedSimdLevel scalar(simd::Level::Scalar);
                    ASSERT_TRUE(Resample(s.view(), plain.view(), f));
                }
                test::ForEachSimdLevel([&](simd::Level) {
                    Picture out(z.dw, z.dh, bytes);
                    ASSERT_TRUE(Resample(s.view(), out.view(), f));
                    // Whole vectors are compared, so a write into the two spare bytes at one level
                    // shows up too. A failed ASSERT leaves only the lambda, not the test.
                    ASSERT_EQ(out.data, plain.data)
                        << Name(f) << " " << bytes << " " << z.sw << "x" << z.sh << "->" << z.dw << "x" << z.dh;
                });
            }
        }
    }
}

// Reductions with more taps than the row cache holds weigh rows in one at a time; the result
// is the same.
TEST(Resample, ASmallRowCacheGivesTheSameResult) {
    std::mt19937 rng(13);
    Picture s(21, 90, 4), s16(21, 90, 8);
    for (auto& b : s.data) b = static_cast<std::uint8_t>(rng());
    for (auto& b : s16.data) b = static_cast<std::uint8_t>(rng());
    for (ResampleFilter f : {ResampleFilter::AreaAverage, ResampleFilter::Lanczos3, ResampleFilter::Gaussian}) {
        for (Picture* in : {&s, &s16}) {
            Picture full(9, 7, in->bytes), limited(9, 7, in->bytes);
            ASSERT_TRUE(Resample(in->view(), full.view(), f));
            // Reducing 90 rows to 7 spans about 13 source rows per output row even for the area
            // average, far more than the 3 allowed here. The full result is made before the limit
            // is set, and the call with 0 keeps the limit away from the next round's full result.
            LimitCacheRowsForTests(3);
            ASSERT_TRUE(Resample(in->view(), limited.view(), f));
            LimitCacheRowsForTests(0);
            EXPECT_EQ(full.data, limited.data) << Name(f) << " " << in->bytes;
        }
    }
}

TEST(Resample, RefusesWhatItCannotTake) {
    Picture s(4, 4, 4, 9), d(2, 2, 4, 7), d3(2, 2, 3, 7), d2(2, 2, 2, 7);
    ImageView odd = Picture(2, 2, 8).view();
    odd.data += 1;
    ImageView shortRows = d.view();
    // Two pixels of four bytes need 8 bytes a row, so 4 would make the rows overlap.
    shortRows.rowBytes = 4;
    EXPECT_FALSE(Resample(s.view(), d3.view(), ResampleFilter::Bilinear));
    // Both sides agree on two bytes a pixel here, so it is the size itself that is refused, not a
    // mismatch.
    EXPECT_FALSE(Resample(Picture(4, 4, 2).view(), d2.view(), ResampleFilter::Bilinear));
    EXPECT_FALSE(Resample(s.view(), shortRows, ResampleFilter::Bilinear));
    EXPECT_FALSE(Resample(Picture(2, 2, 8).view(), odd, ResampleFilter::Nearest));
    EXPECT_FALSE(Resample(s.view(), ImageView{nullptr, 2, 2, 4, 8}, ResampleFilter::Bicubic));
    // The count is the first value past the last filter.
    EXPECT_FALSE(Resample(s.view(), d.view(), static_cast<ResampleFilter>(kResampleFilterCount)));
    // A refusal must come before any writing: d still holds its fill of 7 after the calls that
    // were given its memory.
    EXPECT_TRUE(std::all_of(d.data.begin(), d.data.end(), [](std::uint8_t b) { return b == 7; }));
}

TEST(Grey, LumaWeightsSumToOne) {
    struct Case {
        int r, g, b, grey;
    };
    // The expected greys follow from weights of 0.299, 0.587 and 0.114: 255 times each is 76.2,
    // 149.7 and 29.1, rounded to 76, 150 and 29.
    const Case cases[] = {{255, 0, 0, 76}, {0, 255, 0, 150}, {0, 0, 255, 29}, {255, 255, 255, 255}, {0, 0, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(
            GreyOf(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b)),
            c.grey);
    // Equal channels must come back unchanged at every value; weights summing to slightly less or
    // more than one could shift some of them by a step.
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<std::uint8_t>(v);
        ASSERT_EQ(GreyOf(b, b, b), v);
    }
}

TEST(Grey, ConvertsThreeAndFourBytePicturesIgnoringAlpha) {
    for (int bytes : {3, 4}) {
        // The grey picture starts at 99, which is no multiple of 40, so a pixel left unwritten
        // cannot pass.
        Picture s(3, 2, bytes), g(3, 2, 1, 99);
        for (int i = 0; i < 6; ++i) {
            s.at(i % 3, i / 3)[0] = static_cast<std::uint8_t>(i * 40);
            s.at(i % 3, i / 3)[1] = static_cast<std::uint8_t>(i * 40);
            s.at(i % 3, i / 3)[2] = static_cast<std::uint8_t>(i * 40);
            // Zero alpha would turn the result black if the conversion multiplied by it.
            if (bytes == 4) s.at(i % 3, i / 3)[3] = 0;
        }
        ASSERT_TRUE(ToGrey8(s.view(), g.view()));
        for (int i = 0; i < 6; ++i) EXPECT_EQ(g.data[i], i * 40);
    }
    // One destination has the wrong width, the other the right size but three bytes a pixel
    // instead of one.
    Picture s(3, 2, 4), wrong(2, 2, 1), wide(3, 2, 3);
    EXPECT_FALSE(ToGrey8(s.view(), wrong.view()));
    EXPECT_FALSE(ToGrey8(s.view(), wide.view()));
}

}  // namespace
}  // namespace orv::kit
