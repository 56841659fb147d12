// The unsharp mask at every SIMD level: the scalar build's bytes with and without a threshold,
// strong enough to clip at both ends, and with a channel left out; and each value sharpened
// from the blur exactly where its detail reaches the threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/filters/filters.h"
#include "kit/picture_checks.h"
#include "kit/sharpen/sharpen.h"
#include "support/filter_levels.h"

namespace orv::kit {
namespace {

TEST(UnsharpMask, GivesTheScalarBytesAtEveryLevel) {
    struct Case {
        int amount;
        double sigma, threshold;
        int mask;
    };
    for (const Case& c : {Case{150, 1.0, 0.0, 15}, Case{255, 0.6, 2.0, 7}, Case{1000, 0.3, 4.2, 5}}) {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount << ", sigma " << c.sigma << ", threshold "
                                        << c.threshold << ", mask " << c.mask);
        test::ExpectEveryLevelGivesTheScalarBytes(
            [&](const ImageView& in, const ImageView& out) {
                ASSERT_TRUE(UnsharpMask(in, out, c.amount, c.sigma, c.threshold, c.mask));
            },
            false);
    }
}

TEST(UnsharpMask, SharpensEachValueWhoseDetailReachesTheThreshold) {
    constexpr int W = 61, H = 23, bpp = 4;
    const std::vector<std::uint8_t> in = test::NoisePicture(static_cast<std::size_t>(W) * H * bpp, 5);
    const ImageView src{const_cast<std::uint8_t*>(in.data()), W, H, bpp, W * bpp};
    test::ForEachSimdLevel([&](simd::Level) {
        std::vector<std::uint8_t> blur(in.size()), out(in.size());
        ASSERT_TRUE(GaussianBlur(src, {blur.data(), W, H, bpp, W * bpp}, 0.8, 15));
        ASSERT_TRUE(UnsharpMask(src, {out.data(), W, H, bpp, W * bpp}, 180, 0.8, 3.0, 15));
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float v = in[i], detail = v - blur[i];
            const std::uint8_t expected = std::fabs(detail) < 3.0f ? in[i] : RoundToByte(v + 1.8f * detail);
            ASSERT_EQ(out[i], expected) << "value " << i;
        }
    });
}

}  // namespace
}  // namespace orv::kit
