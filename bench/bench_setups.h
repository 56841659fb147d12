// Setups that several benchmark programs share: the resize input picture and the dab canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "api/engine_instance.h"
#include "orvcore.h"

namespace orv::bench {

constexpr int kResizeWidth = 4000, kResizeHeight = 3000;

// A photograph-like RGBA32 input for the resize benchmarks: smooth gradients with fine detail,
// and a varying alpha.
inline const std::vector<std::uint8_t>& ResizeInput() {
    static const std::vector<std::uint8_t> picture = [] {
        constexpr int w = kResizeWidth, h = kResizeHeight;
        std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * 4);
        std::uint32_t noise = 12345;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                noise = noise * 1664525u + 1013904223u;
                std::uint8_t* q = &p[(static_cast<std::size_t>(y) * w + x) * 4];
                q[0] = static_cast<std::uint8_t>(x * 255 / w + (noise >> 29));
                q[1] = static_cast<std::uint8_t>(y * 255 / h + (noise >> 28 & 7));
                q[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
                q[3] = static_cast<std::uint8_t>(255 - ((x / 64 + y / 64) % 2) * 64);
            }
        return p;
    }();
    return picture;
}

// A fresh engine with one white side x side layer and a disc tool of the given size and
// softness, grit and blend strength, at full opacity, in one colour.
inline void MakeDabCanvas(int side, int size, int softness, int grit, int density, int blend) {
    orv::api::ResetEngineForTests();
    ORV_CreateImage(nullptr, side, side, 128, 0);
    ORV_CreateLayer(1, side, side);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    ORV_Clear(255, 255, 255, 255);
    ORV_SetSize(size);
    ORV_SetTool(1.0f, grit, 200, 200, softness, 0, 4, blend, 0, blend != 0 ? 1 : 0, 0, 0, 0, "", "", 0);
    ORV_SetAlpha(100);
    ORV_SetDensity(density);
    ORV_SetColor(40, 90, 200);
}

}  // namespace orv::bench
