// The row scans of the 4-byte flood fill and colour replace: branch-free loops the compiler
// vectorises, built for the baseline (flood_fill.cpp) and for AVX2 (flood_fill_avx2.cpp).
// Internal linkage only, as the AVX2 file allows. Pixels are read as little-endian words.
#pragma once

#include <cstdint>
#include <cstring>

namespace orv::kit::flood_rows {
namespace {

// The squared colour distance of a pixel word's R, G, B bytes from (r, g, b).
[[gnu::always_inline]] inline std::int32_t Distance(std::uint32_t w, int r, int g, int b) {
    const std::int32_t dr = static_cast<std::int32_t>(w & 0xFF) - r,
                       dg = static_cast<std::int32_t>((w >> 8) & 0xFF) - g,
                       db = static_cast<std::int32_t>((w >> 16) & 0xFF) - b;
    return dr * dr + dg * dg + db * db;
}

// How many of the n 4-byte pixels from p on, in a row, lie within t of (r, g, b). Sixteen at a
// time without branches, so the test vectorises.
int LeadingMatches4(const std::uint8_t* p, int n, int r, int g, int b, std::int32_t t) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        std::uint32_t outside = 0;
        for (int k = 0; k < 16; ++k) {
            std::uint32_t w;
            std::memcpy(&w, p + (i + k) * 4, 4);
            outside |= static_cast<std::uint32_t>(Distance(w, r, g, b) > t);
        }
        if (outside != 0) break;
    }
    for (; i < n; ++i) {
        std::uint32_t w;
        std::memcpy(&w, p + i * 4, 4);
        if (Distance(w, r, g, b) > t) break;
    }
    return i;
}

// Recolours the pixels of a 4-byte row within t of (r, g, b): the new word's colour bytes
// always, its alpha byte when `keepMask` does not keep it. Branch-free, so it vectorises.
void ReplaceRow4(std::uint8_t* p, int n, int r, int g, int b, std::int32_t t, std::uint32_t paint,
                 std::uint32_t keepMask) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t w;
        std::memcpy(&w, p + i * 4, 4);
        const std::uint32_t replaced = (w & keepMask) | paint;
        w = Distance(w, r, g, b) <= t ? replaced : w;
        std::memcpy(p + i * 4, &w, 4);
    }
}

}  // namespace

// The AVX2 builds.
int LeadingMatches4Avx2(const std::uint8_t* p, int n, int r, int g, int b, std::int32_t t);
void ReplaceRow4Avx2(std::uint8_t* p, int n, int r, int g, int b, std::int32_t t, std::uint32_t paint,
                     std::uint32_t keepMask);

}  // namespace orv::kit::flood_rows
