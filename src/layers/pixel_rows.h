// Row kernels of the 8 <-> 16 bit transfers. Eight bits become sixteen by a shift left by 8
// (255 gives 0xFF00); sixteen become eight by the high byte. Plain loops over contiguous
// values, written so that the compiler vectorises them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv {

inline void ExpandBytes(const std::uint8_t* __restrict in, std::uint16_t* __restrict out, std::size_t values) {
    for (std::size_t i = 0; i < values; ++i) out[i] = static_cast<std::uint16_t>(in[i] << 8);
}

inline void HighBytes(const std::uint16_t* __restrict in, std::uint8_t* __restrict out, std::size_t values) {
    for (std::size_t i = 0; i < values; ++i) out[i] = static_cast<std::uint8_t>(in[i] >> 8);
}

// RGBA64 pixels to R, G, B bytes, alpha dropped.
inline void HighBytesRGB(const std::uint16_t* __restrict in, std::uint8_t* __restrict out, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        out[i * 3] = static_cast<std::uint8_t>(in[i * 4] >> 8);
        out[i * 3 + 1] = static_cast<std::uint8_t>(in[i * 4 + 1] >> 8);
        out[i * 3 + 2] = static_cast<std::uint8_t>(in[i * 4 + 2] >> 8);
    }
}

// The weight of a mask-weighted load from a texture byte: full at 128 and above.
constexpr std::uint32_t TextureCoverage(std::uint8_t t) {
    return t >= 128 ? 0xFFFFu : (static_cast<std::uint32_t>(t) * 2u * 0xFFFFu) >> 8;
}

// One channel P of a weighted load with source byte s and weight k (0 < k < 0xFFFF).
constexpr std::uint16_t WeightedChannel(std::uint8_t source, std::uint16_t present, std::uint32_t k) {
    const std::uint32_t n = 0xFFFFu - k;
    return static_cast<std::uint16_t>(((((static_cast<std::uint32_t>(source) << 8) * k) >> 8) + ((present * n) >> 8)) >>
                                      8);
}

}  // namespace orv
