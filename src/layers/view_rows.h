// The view's conversions of composited RGBA64 pixels into the host's 8-bit rows: plain loops
// the compiler vectorises, built for the baseline (render.cpp) and for AVX2
// (view_rows_avx2.cpp). Internal linkage only, as the AVX2 file allows.
#pragma once

#include <bit>
#include <cstdint>

namespace orv::view_rows {
namespace {

// The high bytes of each pixel's colour as B, G, R.
void ToBgr(const std::uint16_t* v, int count, std::uint8_t* bgr) {
    for (int i = 0; i < count; ++i) {
        bgr[i * 3] = static_cast<std::uint8_t>(v[i * 4 + 2] >> 8);
        bgr[i * 3 + 1] = static_cast<std::uint8_t>(v[i * 4 + 1] >> 8);
        bgr[i * 3 + 2] = static_cast<std::uint8_t>(v[i * 4] >> 8);
    }
}

// The same as words of B, G, R and 0 (in memory order), which magnification repeats whole.
void ToBgrWords(const std::uint16_t* v, int count, std::uint32_t* words) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t r = v[i * 4] >> 8, g = v[i * 4 + 1] >> 8, b = v[i * 4 + 2] >> 8;
        words[i] = std::endian::native == std::endian::little ? b | g << 8 | r << 16 : b << 24 | g << 16 | r << 8;
    }
}

// The first three bytes of each word.
void PackBgr(const std::uint8_t* words, std::int64_t count, std::uint8_t* bgr) {
    for (std::int64_t i = 0; i < count; ++i) {
        bgr[i * 3] = words[i * 4];
        bgr[i * 3 + 1] = words[i * 4 + 1];
        bgr[i * 3 + 2] = words[i * 4 + 2];
    }
}

}  // namespace

// The AVX2 builds.
void ToBgrAvx2(const std::uint16_t* v, int count, std::uint8_t* bgr);
void ToBgrWordsAvx2(const std::uint16_t* v, int count, std::uint32_t* words);
void PackBgrAvx2(const std::uint8_t* words, std::int64_t count, std::uint8_t* bgr);

}  // namespace orv::view_rows
