// The benchmarks' 4000 x 3000 RGBA32 input, made once: smooth gradients with fine detail, and
// a varying alpha, like a photograph with a cut-out.
#pragma once

#include <cstdint>
#include <vector>

namespace orv::bench {

inline constexpr int kPictureWidth = 4000, kPictureHeight = 3000;

inline const std::vector<std::uint8_t>& PhotoLikePicture() {
    static const std::vector<std::uint8_t> picture = [] {
        std::vector<std::uint8_t> p(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4);
        std::uint32_t noise = 12345;
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                noise = noise * 1664525u + 1013904223u;
                std::uint8_t* q = &p[(static_cast<std::size_t>(y) * kPictureWidth + x) * 4];
                q[0] = static_cast<std::uint8_t>(x * 255 / kPictureWidth + (noise >> 29));
                q[1] = static_cast<std::uint8_t>(y * 255 / kPictureHeight + (noise >> 28 & 7));
                q[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
                q[3] = static_cast<std::uint8_t>(255 - ((x / 64 + y / 64) % 2) * 64);
            }
        return p;
    }();
    return picture;
}

}  // namespace orv::bench
