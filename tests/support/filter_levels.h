// The filter kernels' level test: a filter run at every SIMD level on noise pictures of many
// shapes (one pixel, narrower and wider than a vector, odd widths, every pixel size) must give
// the scalar build's bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "kit/image_view.h"
#include "support/simd_levels.h"

namespace orv::test {

// Noise with runs of 0 and 255, so that the ends of the range meet in every window.
inline std::vector<std::uint8_t> NoisePicture(std::size_t bytes, std::uint32_t seed) {
    std::vector<std::uint8_t> v(bytes);
    for (std::uint8_t& b : v) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t pick = seed >> 28;
        b = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<std::uint8_t>(seed >> 20);
    }
    return v;
}

struct PictureShape {
    int width, height, bpp;
};

// greyAllowed: one-byte pictures too (some filters take only 3 and 4 bytes a pixel).
inline std::vector<PictureShape> KernelTestShapes(bool greyAllowed = true) {
    std::vector<PictureShape> shapes;
    for (int bpp : {1, 3, 4})
        if (bpp > 1 || greyAllowed)
            for (int width : {1, 2, 3, 7, 8, 9, 17, 33, 61, 130})
                for (int height : {1, 2, 5, 23}) shapes.push_back({width, height, bpp});
    return shapes;
}

// filter(in, out) at every level against the scalar build, over every shape; the output
// starts filled with a pattern, so that bytes a level leaves unwritten show.
inline void ExpectEveryLevelGivesTheScalarBytes(
    const std::function<void(const kit::ImageView& in, const kit::ImageView& out)>& filter, bool greyAllowed = true) {
    for (const PictureShape& s : KernelTestShapes(greyAllowed)) {
        const int rowBytes = s.width * s.bpp + 3;  // a stride past the row's end
        std::vector<std::uint8_t> in =
            NoisePicture(static_cast<std::size_t>(rowBytes) * s.height, 7u * s.width + s.height);
        const kit::ImageView src{in.data(), s.width, s.height, s.bpp, rowBytes};
        std::vector<std::uint8_t> scalar(in.size(), 0x5A);
        {
            const ScopedSimdLevel hold(simd::Level::Scalar);
            filter(src, {scalar.data(), s.width, s.height, s.bpp, rowBytes});
        }
        ForEachSimdLevel([&](simd::Level) {
            std::vector<std::uint8_t> out(in.size(), 0x5A);
            filter(src, {out.data(), s.width, s.height, s.bpp, rowBytes});
            ASSERT_EQ(out, scalar) << s.width << " x " << s.height << ", " << s.bpp << " bytes a pixel";
        });
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace orv::test
