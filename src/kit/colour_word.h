// The kit's colour word and the coverage blend its drawing calls share.
//
// A colour word is 32 bits whose bytes, from the lowest, are the R, G, B and A bytes of a
// picture's pixel: the pixel read as a little-endian word.
#pragma once

#include <cstdint>

namespace orv::kit {

constexpr std::uint8_t WordByte(std::uint32_t colour, int index) {
    return static_cast<std::uint8_t>(colour >> (8 * index));
}

constexpr std::uint32_t MakeWord(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 0) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
        static_cast<std::uint32_t>(a) << 24;
}

// A weight of 0..255 from a coverage and an opacity, each 0..1, rounded to nearest.
constexpr int CoverageWeight(double coverage, double opacity) {
    const double w = coverage * opacity * 255.0 + 0.5;
    return w <= 0.0 ? 0 : w >= 255.0 ? 255 : static_cast<int>(w);
}

// One byte moved toward `source` by weight/255, rounded to nearest: weight 255 lands the
// source exactly, 0 keeps the byte.
constexpr std::uint8_t BlendByte(std::uint8_t present, std::uint8_t source, int weight) {
    return static_cast<std::uint8_t>((present * (255 - weight) + source * weight + 127) / 255);
}

// Blends the first `channels` bytes of a pixel toward the colour word.
inline void BlendPixel(std::uint8_t* p, std::uint32_t colour, int weight, int channels) {
    if (weight >= 255) {
        for (int c = 0; c < channels; ++c) p[c] = WordByte(colour, c);
        return;
    }
    for (int c = 0; c < channels; ++c) p[c] = BlendByte(p[c], WordByte(colour, c), weight);
}

}  // namespace orv::kit
