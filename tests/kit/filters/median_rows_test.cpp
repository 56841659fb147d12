// The 3 x 3 and 5 x 5 medians, at every SIMD level: the sorted middle of each edge-extended
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/filters/median_rows.h"
#include "kit/filters/window_sums.h"
#include "support/filter_levels.h"

namespace orv::kit {
namespace {

// Recomputes each output byte by brute force, one channel at a time, and asks for an exact match,
// since a median picks an existing value and needs no rounding allowance.
TEST(MedianOfWindows, IsTheMiddleOfEachExtendedWindowAtEveryLevel) {
    for (int r : {1, 2}) {
        SCOPED_TRACE(r);
        test::ForEachSimdLevel([&](simd::Level) {
            for (const test::PictureShape& s : test::KernelTestShapes()) {
                const int w = s.width, h = s.height, bpp = s.bpp;
                const std::vector<std::uint8_t> in =
                    test::NoisePicture(static_cast<std::size_t>(w) * h * bpp, 3u * w + h);
                std::vector<std::uint8_t> out(in.size());
                // The view takes a writable pointer, hence the const_cast. The stride of w * bpp
                // means rows without padding, so in and out can share one index formula.
                MedianOfWindows({const_cast<std::uint8_t*>(in.data()), w, h, bpp, w * bpp}, r, out.data());
                std::vector<std::uint8_t> window;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        for (int c = 0; c < bpp; ++c) {
                            window.clear();
                            // Clamped coordinates repeat the border pixels, so the window has (2r
                            // + 1) squared entries even in a corner. With r = 1 and x = 0 the
                            // columns read are 0, 0 and 1.
                            for (int dy = -r; dy <= r; ++dy)
                                for (int dx = -r; dx <= r; ++dx)
                                    window.push_back(in[(static_cast<std::size_t>(ClampIndex(y + dy, h)) * w +
                                                         ClampIndex(x + dx, w)) *
                                                            bpp +
                                                        c]);
                            // The entry count is odd, 9 or 25, so index 4 or 12 is the one true
                            // middle. nth_element puts there the value a full sort would.
                            std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
                            ASSERT_EQ(out[(static_cast<std::size_t>(y) * w + x) * bpp + c], window[window.size() / 2])
                                << w << " x " << h << ", " << bpp << " bytes a pixel, at " << x << ", " << y;
                        }
            }
        });
    }
}

}  // namespace
}  // namespace orv::kit
