// Element counts of sizes: a product that does not fit a size_t is an allocation failure, on a
// 32-bit system as on a 64-bit one, never a wrapped, smaller count.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>

#include "kit/buffer.h"

namespace orv::kit {
namespace {

TEST(ElementCount, MultipliesSizesThatFit) {
    EXPECT_EQ(ElementCount(10000, 10000, 4), std::size_t{400000000});
    EXPECT_EQ(ElementCount(0, INT_MAX, 4), 0u);
    EXPECT_EQ(ElementCount(std::size_t{7}), 7u);
    EXPECT_EQ(ElementCount(), 1u);
}

TEST(ElementCount, RefusesNegativeSizesAndProductsBeyondASizeT) {
    EXPECT_THROW(ElementCount(-1, 5), std::bad_alloc);
    EXPECT_THROW(ElementCount(5, 5, -4), std::bad_alloc);
    // 2^20 x 2^20 wraps to 0 in 32 bits; 2^31 x 2^31 x 8 wraps in 64.
    if (sizeof(std::size_t) == 4) {
        EXPECT_THROW(ElementCount(1 << 20, 1 << 20), std::bad_alloc);
    }
    EXPECT_THROW(ElementCount(INT_MAX, INT_MAX, 8, 4), std::bad_alloc);
    EXPECT_THROW(ElementCount(SIZE_MAX, std::size_t{2}), std::bad_alloc);
    EXPECT_THROW(ElementCount(std::uint64_t{1} << 63, 2), std::bad_alloc);
}

}  // namespace
}  // namespace orv::kit
