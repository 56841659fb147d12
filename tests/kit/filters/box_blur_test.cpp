// The box blur's rounded means are exact: floor((2 sum + n) / (2n)) over the edge-extended
// window, on both sides of the radius where the single-precision product gives way to double,
// for three and four bytes a pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/filters/filters.h"
#include "kit/filters/window_sums.h"

namespace orv::kit {
namespace {

TEST(BoxBlur, GivesTheExactRoundedMeanOfTheExtendedWindow) {
    for (int bpp : {3, 4}) {
        constexpr int W = 61, H = 53;
        std::vector<std::uint8_t> in(static_cast<std::size_t>(W) * H * bpp), out(in.size());
        std::uint32_t noise = 99;
        for (std::uint8_t& v : in) {
            noise = noise * 1664525u + 1013904223u;
            v = static_cast<std::uint8_t>(noise >> 24);
        }
        const ImageView src{in.data(), W, H, bpp, W * bpp}, dst{out.data(), W, H, bpp, W * bpp};
        for (int r : {1, 7, 50, 51, 100}) {
            ASSERT_TRUE(BoxBlur(src, dst, r, (1 << bpp) - 1));
            const std::uint64_t n = static_cast<std::uint64_t>(2 * r + 1) * (2 * r + 1);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    for (int c = 0; c < bpp; ++c) {
                        std::uint64_t sum = 0;
                        for (int dy = -r; dy <= r; ++dy)
                            for (int dx = -r; dx <= r; ++dx)
                                sum +=
                                    in[(static_cast<std::size_t>(ClampIndex(y + dy, H)) * W + ClampIndex(x + dx, W)) *
                                           bpp +
                                       c];
                        ASSERT_EQ(out[(static_cast<std::size_t>(y) * W + x) * bpp + c], (2 * sum + n) / (2 * n))
                            << "radius " << r << " at " << x << ", " << y << ", " << bpp << " bytes a pixel";
                    }
        }
    }
}

}  // namespace
}  // namespace orv::kit
