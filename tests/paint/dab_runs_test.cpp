// The runs of a dab row at every SIMD level against a value-by-value walk: runs that end at
// each place of rows of every length across the vector widths, the bits of short rows, and
// fully covered runs at every alignment, erasing and under alpha lock.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "paint/dab_runs.h"
#include "support/simd_levels.h"

namespace orv::test {
namespace {

TEST(DabRunsTest, RunsEndWhereTheFirstOtherValueIs) {
    std::mt19937 random(7);
    ForEachSimdLevel([&](simd::Level) {
        for (const std::uint16_t value : {std::uint16_t{0}, std::uint16_t{0xFFFF}})
            for (int n = 0; n <= 70; ++n)
                for (int run = 0; run <= n; ++run) {
                    SCOPED_TRACE(testing::Message() << "n " << n << " run " << run << " value " << value);
                    // The run, then one other value (of one differing byte or two), then any.
                    std::vector<std::uint16_t> v(static_cast<std::size_t>(n) + 1);
                    for (auto& x : v) x = static_cast<std::uint16_t>(random());
                    for (int k = 0; k < run; ++k) v[static_cast<std::size_t>(k)] = value;
                    if (run < n) v[static_cast<std::size_t>(run)] = value ^ (run % 2 == 0 ? 0x0100 : 0x0101);
                    v[static_cast<std::size_t>(n)] = value;  // past the end: never counted
                    EXPECT_EQ(dab::LeadingRun(v.data(), n, value), run);
                    std::vector<std::uint16_t> r(v.rbegin() + 1, v.rend());
                    r.push_back(value);
                    EXPECT_EQ(dab::TrailingRun(r.data(), n, value), run);
                }
    });
}

TEST(DabRunsTest, RowBitsMarkTheNonZeroAndFullValues) {
    std::mt19937 random(5);
    ForEachSimdLevel([&](simd::Level) {
        for (int n = 0; n <= 64; ++n)
            for (int round = 0; round < 8; ++round) {
                SCOPED_TRACE(testing::Message() << "n " << n << " round " << round);
                std::vector<std::uint16_t> v(static_cast<std::size_t>(n) + 1, 0xFFFF);  // one past: never marked
                std::uint64_t nonzero = 0, full = 0;
                for (int k = 0; k < n; ++k) {
                    const unsigned kind = random() % 3;
                    const auto x = static_cast<std::uint16_t>(kind == 0 ? 0 : kind == 1 ? 0xFFFF : random());
                    v[static_cast<std::size_t>(k)] = x;
                    nonzero |= std::uint64_t{x != 0} << k;
                    full |= std::uint64_t{x == 0xFFFF} << k;
                }
                std::uint64_t gotNonzero = 0, gotFull = 0;
                dab::RowBits(v.data(), n, gotNonzero, gotFull);
                EXPECT_EQ(gotNonzero, nonzero);
                EXPECT_EQ(gotFull, full);
            }
    });
}

TEST(DabRunsTest, FullRunsWriteTheSourceChannelsOnly) {
    std::mt19937 random(11);
    const MixPixel S{0x1234, 0x5678, 0x9ABC, 0xDEF0};
    ForEachSimdLevel([&](simd::Level) {
        for (int mode = 0; mode < 3; ++mode)  // paint, erase, alpha lock
            for (int offset = 0; offset < 5; ++offset)
                for (int count = 0; count <= 19; ++count) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode << " offset " << offset << " count " << count);
                    alignas(64) std::uint16_t pixels[4 * 32];
                    for (auto& x : pixels) x = static_cast<std::uint16_t>(random());
                    std::vector<std::uint16_t> expected(std::begin(pixels), std::end(pixels));
                    const int first = mode == 1 ? 3 : 0, last = mode == 2 ? 3 : 4;
                    const std::uint32_t channels[4] = {S.R, S.G, S.B, S.A};
                    for (int k = offset; k < offset + count; ++k)
                        for (int ch = first; ch < last; ++ch)
                            expected[static_cast<std::size_t>(k * 4 + ch)] = static_cast<std::uint16_t>(channels[ch]);
                    dab::WriteFullRun(pixels + offset * 4, count, S, mode == 1, mode == 2);
                    EXPECT_EQ(std::vector<std::uint16_t>(std::begin(pixels), std::end(pixels)), expected);
                }
    });
}

}  // namespace
}  // namespace orv::test
