#include "kit/simd/bilinear_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "kit/remap.h"
#include "kit/simd/kernel.h"
#include "support/simd_levels.h"

namespace orv::kit {
namespace {

using test::ForEachSimdLevel;

constexpr simd::Kernel<bilinear_row::RowFn> kRow({
    .scalar = &bilinear_row::BilinearRowScalar,
    .sse2 = ORV_SIMD_X86_BUILD(&bilinear_row::BilinearRowSse2),
    .avx2 = ORV_SIMD_X86_BUILD(&bilinear_row::BilinearRowAvx2),
});

std::uint8_t Formula(int a, int b, int c, int d, int fx, int fy) {
    const int top = a * (256 - fx) + b * fx, bottom = c * (256 - fx) + d * fx;
    return static_cast<std::uint8_t>((top * (256 - fy) + bottom * fy + 32768) >> 16);
}

// Every build blends each byte by the formula, whatever the taps and fractions (the extremes 0,
// 255 and 256 included), for row lengths that leave every remainder of a vector step, and
// writes nothing past the row.
TEST(BilinearRow, EveryLevelBlendsEachByteByTheFormula) {
    std::mt19937 random(7);
    std::vector<std::uint8_t> pool(4 * 64);
    for (std::size_t i = 0; i < pool.size(); ++i)
        pool[i] = static_cast<std::uint8_t>(i < 16 ? (i % 2) * 255 : random());
    const std::uint16_t fractions[] = {0, 1, 127, 128, 255, 256};
    ForEachSimdLevel([&](simd::Level) {
        for (int count : {0, 1, 2, 3, 4, 5, 7, 8, 9, 31, 37}) {
            std::vector<const std::uint8_t*> taps[4];
            std::vector<std::uint16_t> fx, fy;
            for (int x = 0; x < count; ++x) {
                for (auto& t : taps) t.push_back(&pool[4 * (random() % 64)]);
                fx.push_back(random() % 3 ? static_cast<std::uint16_t>(random() % 257) : fractions[random() % 6]);
                fy.push_back(random() % 3 ? static_cast<std::uint16_t>(random() % 257) : fractions[random() % 6]);
            }
            std::vector<std::uint8_t> out(4 * static_cast<std::size_t>(count) + 16, 0xA5);
            kRow()({taps[0].data(), taps[1].data(), taps[2].data(), taps[3].data(), fx.data(), fy.data(), count,
                    out.data()});
            for (int x = 0; x < count; ++x)
                for (int k = 0; k < 4; ++k) {
                    const auto i = static_cast<std::size_t>(x);
                    ASSERT_EQ(out[4 * i + k],
                              Formula(taps[0][i][k], taps[1][i][k], taps[2][i][k], taps[3][i][k], fx[i], fy[i]))
                        << count << " " << x << " " << k;
                }
            for (std::size_t i = 4 * static_cast<std::size_t>(count); i < out.size(); ++i) ASSERT_EQ(out[i], 0xA5);
        }
    });
}

// The four-byte sampler goes through the row kernel, the one-byte one does not: at every level
// and in every edge mode, sampling a four-byte picture at random points (inside, on the edges,
// far outside, not numbers) gives byte k of each pixel exactly as sampling plane k alone.
TEST(BilinearRow, FourBytePixelsSampleAsTheirPlanesDo) {
    constexpr int kW = 13, kH = 7;
    std::mt19937 random(11);
    std::vector<std::uint8_t> picture(4 * kW * kH);
    for (auto& v : picture) v = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> planes[4];
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < kW * kH; ++i) planes[k].push_back(picture[static_cast<std::size_t>(4 * i + k)]);
    std::uniform_real_distribution<double> near(-3, kW + 3);
    const double special[] = {0,
                              0.5,
                              1,
                              kW - 0.5,
                              kW,
                              kW + 0.5,
                              -0.25,
                              1e15,
                              -1e15,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    std::vector<PointF> points;
    for (int i = 0; i < 301; ++i)  // odd: a part step at the end
        points.push_back(
            {i % 4 ? near(random) : special[random() % 11], i % 5 ? near(random) : special[random() % 11]});
    const std::uint32_t fill = 0x80FF4010;
    ForEachSimdLevel([&](simd::Level) {
        for (int e = 0; e < kEdgeModeCount; ++e) {
            const auto edge = static_cast<EdgeMode>(e);
            std::vector<std::uint8_t> out(4 * points.size());
            ASSERT_TRUE(SamplePoints({picture.data(), kW, kH, 4, 4 * kW}, points.data(),
                                     static_cast<int>(points.size()), 1, edge, fill, out.data()));
            for (int k = 0; k < 4; ++k) {
                std::vector<std::uint8_t> plane(points.size());
                ASSERT_TRUE(SamplePoints({planes[k].data(), kW, kH, 1, kW}, points.data(),
                                         static_cast<int>(points.size()), 1, edge, (fill >> (8 * k)) & 0xFF,
                                         plane.data()));
                for (std::size_t i = 0; i < points.size(); ++i)
                    ASSERT_EQ(out[4 * i + static_cast<std::size_t>(k)], plane[i]) << e << " " << i << " " << k;
            }
        }
    });
}

}  // namespace
}  // namespace orv::kit
