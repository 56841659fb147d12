// The linear motion blur gives the scalar build's bytes at every SIMD level: along the rows,
// slanted across them (taps on many rows), with paths longer than narrow pictures, and mixed.
#include <gtest/gtest.h>

#include "kit/filters/filters.h"
#include "support/filter_levels.h"

namespace orv::kit {
namespace {

TEST(MotionBlur, LinearPathGivesTheScalarBytesAtEveryLevel) {
    struct Case {
        double angle, length;
        int mix;
    };
    for (const Case& c : {Case{0, 20, 100}, Case{33, 20, 100}, Case{-120, 3.5, 40}, Case{90, 7, 100}}) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", length " << c.length << ", mix " << c.mix);
        test::ExpectEveryLevelGivesTheScalarBytes(
            [&](const ImageView& in, const ImageView& out) {
                ASSERT_TRUE(MotionBlur(in, out, c.angle, c.length, c.mix, 0));
            },
            false);
    }
}

}  // namespace
}  // namespace orv::kit
