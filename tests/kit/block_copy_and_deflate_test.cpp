/*
 * Checks three building blocks against hand-worked results: block copies that clip to the target,
 * deflate packing and unpacking, and a buffer that throws when memory cannot be had. The deflate
 * cases size their output with DeflateBound and then pass on the returned length, since the packed
 * data may end well before the array does. FailAllocationAfter sets state outside any one buffer,
 * so the allocations that follow it must keep their order.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "kit/block_copy.h"
#include "kit/buffer.h"
#include "kit/deflate.h"

namespace orv::kit {
namespace {

TEST(CopyRect, CopiesABlockAndClipsAtEveryEdge) {
    std::vector<std::uint8_t> dst(5 * 4, 0), src(3 * 3);
    std::iota(src.begin(), src.end(), 1);
    const ImageView d{dst.data(), 5, 4, 1, 5}, s{src.data(), 3, 3, 1, 3};
    // With a stride of 5, target (1, 1) is index 6 and target (3, 3) is 3 x 5 + 3 = 18, which
    // takes the block's last value, 9.
    CopyBlock(d, 1, 1, s);
    EXPECT_EQ(dst[6], 1);
    EXPECT_EQ(dst[8], 3);
    EXPECT_EQ(dst[18], 9);
    std::fill(dst.begin(), dst.end(), 0);
    CopyBlock(d, -1, -2, s);  // only the bottom-right 2 x 1 lands
    EXPECT_EQ(dst[0], 8);
    EXPECT_EQ(dst[1], 9);
    // 8 + 9 = 17, so the clipped copy wrote no other byte.
    EXPECT_EQ(std::accumulate(dst.begin(), dst.end(), 0), 17);
    std::fill(dst.begin(), dst.end(), 0);
    CopyBlock(d, 4, 3, s);
    EXPECT_EQ(dst[19], 1);
    CopyBlock(d, 5, 0, s);
    // Adding the block's width to INT32_MAX would overflow a 32-bit int, so clipping cannot lean
    // on that sum. The total stays at the 1 left by the copy to (4, 3).
    CopyBlock(d, INT32_MAX, INT32_MIN, s);
    EXPECT_EQ(std::accumulate(dst.begin(), dst.end(), 0), 1);
    // Out of a bigger picture into a packed block.
    std::vector<std::uint8_t> out(4, 0);
    CopyRect(ImageView{out.data(), 2, 2, 1, 2}, 0, 0, s, 1, 1, 2, 2);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{5, 6, 8, 9}));
}

TEST(Deflate, RoundTripsAndRefusesTooSmallOutputs) {
    std::vector<std::uint8_t> in(100000);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 5));
    std::vector<std::uint8_t> packed(DeflateBound(in.size()));
    const std::size_t n = DeflateBuffer(in.data(), in.size(), packed.data(), packed.size());
    ASSERT_GT(n, 0u);
    std::vector<std::uint8_t> out(in.size());
    const InflateResult r = InflateBuffer(packed.data(), n, out.data(), out.size());
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.produced, in.size());
    EXPECT_EQ(out, in);
    // Running out of room is reported as 0, not as the length written so far.
    EXPECT_EQ(DeflateBuffer(in.data(), in.size(), packed.data(), 20), 0u);
    // An incompressible block still fits its bound.
    std::vector<std::uint8_t> noise(5000);
    std::uint32_t x = 1;
    for (auto& b : noise) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    std::vector<std::uint8_t> packedNoise(DeflateBound(noise.size()));
    EXPECT_GT(DeflateBuffer(noise.data(), noise.size(), packedNoise.data(), packedNoise.size()), 0u);
}

TEST(Inflate, StopsAtTheOutputCapacityAndAtDamage) {
    std::vector<std::uint8_t> zeros(1 << 20, 0), packed(DeflateBound(1 << 20));
    const std::size_t n = DeflateBuffer(zeros.data(), zeros.size(), packed.data(), packed.size());
    std::vector<std::uint8_t> small(1000, 1);
    InflateResult r = InflateBuffer(packed.data(), n, small.data(), small.size());
    EXPECT_EQ(r.produced, 1000u) << "a bomb is cut at the capacity";
    EXPECT_FALSE(r.complete);
    r = InflateBuffer(packed.data(), n / 3, zeros.data(), zeros.size());
    EXPECT_FALSE(r.complete);
    std::vector<std::uint8_t> junk(100, 0xFF);
    // No stream can start with 0xFF: its type bits, 11, are reserved in raw deflate, and a zlib
    // header does not allow it either. Nothing may be produced.
    r = InflateBuffer(junk.data(), junk.size(), zeros.data(), zeros.size());
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.produced, 0u);
}

TEST(Buffer, AllocatesZeroedAndFailsCleanly) {
    auto b = Buffer<std::uint16_t>::Allocate(10);
    EXPECT_TRUE(b.present());
    EXPECT_EQ(b[9], 0);
    EXPECT_THROW(Buffer<std::uint64_t>::Allocate(SIZE_MAX / 4), std::bad_alloc);
    // The failure strikes once, at the second allocation from here: the first succeeds, the second
    // throws and the third succeeds again.
    FailAllocationAfter(2);
    EXPECT_NO_THROW(Buffer<std::uint8_t>::Allocate(1));
    EXPECT_THROW(Buffer<std::uint8_t>::Allocate(1), std::bad_alloc);
    EXPECT_NO_THROW(Buffer<std::uint8_t>::Allocate(1));
    EXPECT_TRUE(Buffer<std::uint8_t>::Allocate(0).present()) << "an empty buffer is still there";
    Buffer<std::uint16_t> moved = std::move(b);
    EXPECT_TRUE(moved.present());
    EXPECT_EQ(moved.size(), 10u);
    EXPECT_FALSE(b.present()) << "a buffer moved from is none";
    EXPECT_EQ(b.size(), 0u);
}

}  // namespace
}  // namespace orv::kit
