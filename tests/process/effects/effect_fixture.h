// An engine with one image-sized layer holding a varied picture, the two 32-bit processing
// buffers, and a call of the effect dispatch with named values.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kit/image_view.h"
#include "support/engine_fixture.h"

namespace orv::test {

struct EffectValues {
    std::array<std::int32_t, 6> p{500, 500, 500, 500, 500, 500};  // tenths
    std::int32_t n3 = 0, n10 = 8, n11 = 1, f12 = 0, f13 = 0;
    std::int32_t red = 200, green = 100, blue = 50;
    const char* scriptPath = nullptr;
};

class EffectTest : public EngineTest {
  protected:
    // A picture of smooth ramps, texture and varying alpha, different from `seed` to `seed`.
    static std::vector<std::uint8_t> Picture(int w, int h, int seed = 0) {
        std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * 4);
        std::uint32_t noise = 12345u + static_cast<std::uint32_t>(seed);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                noise = noise * 1664525u + 1013904223u;
                std::uint8_t* q = &p[(static_cast<std::size_t>(y) * w + x) * 4];
                q[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
                q[1] = static_cast<std::uint8_t>((y * 255 / std::max(1, h - 1) + (noise >> 27)) & 0xFF);
                q[2] = static_cast<std::uint8_t>(noise >> 24);
                q[3] = static_cast<std::uint8_t>(255 - (x + y) % 4 * 60);
            }
        return p;
    }

    // Image w x h, layer 1 holding Picture(w, h), both buffers allocated (the source from the
    // layer).
    void MakeEffectImage(int w, int h) {
        MakeImage(w, h);
        const std::vector<std::uint8_t> picture = Picture(w, h);
        ORV_LoadRGBA32(picture.data(), w * 4, 0);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
    }

    static void Process(const char* name, const EffectValues& v = {}) {
        ORV_IPLImageProcess(0, name, v.n3, v.p[0], v.p[1], v.p[2], v.p[3], v.p[4], v.p[5], v.n10, v.n11, v.f12, v.f13,
                            0, 0, 0, 0, v.red, v.green, v.blue, v.scriptPath);
    }

    std::vector<std::uint8_t> Layer32() {
        std::vector<std::uint8_t> v(state().ImagePixels() * 4);
        ORV_GetRGBA32Layer(v.data(), state().ImageWidth * 4, 1);
        return v;
    }
    std::vector<std::uint8_t> Src32() {
        const auto& b = state().processing.SrcBuffer32;
        return {b.data(), b.data() + b.size()};
    }
    std::vector<std::uint8_t> Dst32() {
        const auto& b = state().processing.DstBuffer32;
        return {b.data(), b.data() + b.size()};
    }
    kit::ImageView View(std::vector<std::uint8_t>& v, int bpp = 4) {
        return {v.data(), state().ImageWidth, state().ImageHeight, bpp,
                static_cast<std::ptrdiff_t>(state().ImageWidth) * bpp};
    }
};

}  // namespace orv::test
