// Both Gaussian blurs (the exact kernel and the recursive filter) give the scalar build's bytes
// at every SIMD level, for every pixel size, the narrow pictures where the kernel reaches past
// both edges, and a mask.
#include <gtest/gtest.h>

#include "kit/filters/filters.h"
#include "support/filter_levels.h"

namespace orv::kit {
namespace {

TEST(GaussianBlur, ExactKernelGivesTheScalarBytesAtEveryLevel) {
    for (double sigma : {0.4, 1.0, 2.0, 2.9})
        for (int mask : {15, 5}) {
            SCOPED_TRACE(testing::Message() << "sigma " << sigma << ", mask " << mask);
            test::ExpectEveryLevelGivesTheScalarBytes(
                [&](const ImageView& in, const ImageView& out) { ASSERT_TRUE(GaussianBlur(in, out, sigma, mask)); });
        }
}

TEST(GaussianBlur, RecursiveFilterGivesTheScalarBytesAtEveryLevel) {
    for (double sigma : {3.0, 10.0, 150.0})
        for (int mask : {15, 5}) {
            SCOPED_TRACE(testing::Message() << "sigma " << sigma << ", mask " << mask);
            test::ExpectEveryLevelGivesTheScalarBytes(
                [&](const ImageView& in, const ImageView& out) { ASSERT_TRUE(GaussianBlur(in, out, sigma, mask)); });
        }
}

}  // namespace
}  // namespace orv::kit
