// The colour census behind FindUnusedColor: a plain loop the compiler vectorises, built for
// the baseline (fill.cpp) and for AVX2 (unused_colour_rows_avx2.cpp). Internal linkage only,
// as the AVX2 file allows.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orv::unused_colour {
namespace {

[[gnu::always_inline]] constexpr std::uint32_t PixelColour(std::uint32_t word) {
    if constexpr (std::endian::native == std::endian::little) {
        return word & 0xFFFFFFu;
    } else {
        return (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u);
    }
}

// Sets the bit of every pixel's R | G << 8 | B << 16 below limit. Neighbouring pixels tend to
// share a word of the bitmap: a block of 32 that does is gathered without branches (so
// it vectorises) and reaches memory in one store.
void MarkColours(const std::uint8_t* rgba, std::size_t pixels, std::uint64_t* bits, std::uint32_t limit) {
    std::size_t i = 0;
    auto mark = [&](std::size_t k) {
        std::uint32_t w;
        std::memcpy(&w, rgba + k * 4, 4);
        const std::uint32_t c = PixelColour(w);
        if (c < limit) bits[c >> 6] |= std::uint64_t{1} << (c & 63);
    };
    for (; i + 32 <= pixels; i += 32) {
        std::uint32_t first;
        std::memcpy(&first, rgba + i * 4, 4);
        const std::uint32_t block = PixelColour(first) >> 6;
        std::uint32_t apart = 0, low = 0, high = 0;
        for (int k = 0; k < 32; ++k) {
            std::uint32_t w;
            std::memcpy(&w, rgba + (i + static_cast<std::size_t>(k)) * 4, 4);
            const std::uint32_t c = PixelColour(w);
            apart |= (c >> 6) ^ block;
            apart |= static_cast<std::uint32_t>(c >= limit);
            const std::uint32_t bit = 1u << (c & 31);
            low |= (c & 32) != 0 ? 0u : bit;
            high |= (c & 32) != 0 ? bit : 0u;
        }
        if (apart == 0) {
            bits[block] |= static_cast<std::uint64_t>(high) << 32 | low;
            continue;
        }
        for (std::size_t k = i; k < i + 32; ++k) mark(k);
    }
    for (; i < pixels; ++i) mark(i);
}

}  // namespace

// The AVX2 build.
void MarkColoursAvx2(const std::uint8_t* rgba, std::size_t pixels, std::uint64_t* bits, std::uint32_t limit);

}  // namespace orv::unused_colour
