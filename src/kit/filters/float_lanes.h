// Single-precision vectors for the filter kernels, in the compiler's own vector types, with
// internal linkage throughout: included by a kernel's loops header, built in each level's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#  include <immintrin.h>
#endif

namespace orv::kit::float_lanes {
namespace {

// Vectors of the compiler's own types: each level's build gives them its registers (eight
// lanes in one AVX register, four in an SSE2 or NEON one or in scalars elsewhere), and every
// operation is the same single-precision one lane by lane.
#if defined(__AVX__)
constexpr std::size_t kLanes = 8;
#else
constexpr std::size_t kLanes = 4;
#endif
using FV = float __attribute__((vector_size(kLanes * 4)));
using IV = std::int32_t __attribute__((vector_size(kLanes * 4)));
using BV = std::uint8_t __attribute__((vector_size(kLanes)));

[[gnu::always_inline]] inline FV LoadF(const float* p) {
    FV v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline void StoreF(FV v, float* p) { std::memcpy(p, &v, sizeof v); }
[[gnu::always_inline]] inline FV Splat(float x) { return FV{} + x; }

// kLanes bytes widened to 32-bit lanes (the compiler's own conversion of a byte vector goes
// through general registers, so the x86 builds say how).
[[gnu::always_inline]] inline IV LoadBytes(const std::uint8_t* p) {
#if defined(__AVX2__)
    return reinterpret_cast<IV>(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
#elif defined(__SSE2__) && !defined(__AVX__)
    int four;
    std::memcpy(&four, p, sizeof four);
    const __m128i zero = _mm_setzero_si128();
    return reinterpret_cast<IV>(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero));
#else
    IV v;
    for (std::size_t i = 0; i < kLanes; ++i) v[i] = p[i];
    return v;
#endif
}

// kLanes 16-bit values widened to 32-bit lanes.
[[gnu::always_inline]] inline IV LoadWords(const std::uint16_t* p) {
#if defined(__AVX2__)
    return reinterpret_cast<IV>(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
#elif defined(__SSE2__) && !defined(__AVX__)
    return reinterpret_cast<IV>(
        _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128()));
#else
    IV v;
    for (std::size_t i = 0; i < kLanes; ++i) v[i] = p[i];
    return v;
#endif
}

// Lanes of 0..65535 stored as kLanes 16-bit values.
[[gnu::always_inline]] inline void StoreWords(IV v, std::uint16_t* out) {
#if defined(__AVX2__)
    // Packed within each half, the halves' first four joined.
    const __m256i packed = _mm256_packus_epi32(reinterpret_cast<__m256i>(v), reinterpret_cast<__m256i>(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08)));
#elif defined(__SSE2__) && !defined(__AVX__)
    // SSE2 packs only signed: moved down by 32768 and back up in 16 bits.
    const __m128i shifted = _mm_sub_epi32(reinterpret_cast<__m128i>(v), _mm_set1_epi32(32768));
    const __m128i packed = _mm_add_epi16(_mm_packs_epi32(shifted, shifted), _mm_set1_epi16(-32768));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
#else
    for (std::size_t i = 0; i < kLanes; ++i) out[i] = static_cast<std::uint16_t>(v[i]);
#endif
}

// floor(x + 0.5) held to 0..255, NaN to 0, as RoundToByte.
[[gnu::always_inline]] inline std::uint8_t Round(float x) {
    x += 0.5f;
    x = x > 0.0f ? x : 0.0f;
    x = x < 255.0f ? x : 255.0f;
    return static_cast<std::uint8_t>(static_cast<int>(x));
}
[[gnu::always_inline]] inline void Round(FV x, std::uint8_t* out) {
    x += 0.5f;
    x = x > 0.0f ? x : FV{};
    x = x < 255.0f ? x : Splat(255.0f);
#if defined(__AVX2__)
    // Truncated to 32 bits, packed to bytes within each half, the halves' first four joined.
    const __m256i whole = _mm256_cvttps_epi32(reinterpret_cast<__m256>(x));
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(whole, whole), whole);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                     _mm_unpacklo_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1)));
#elif defined(__SSE2__) && !defined(__AVX__)
    const __m128i whole = _mm_cvttps_epi32(reinterpret_cast<__m128>(x));
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(whole, whole), whole));
    std::memcpy(out, &bytes, sizeof bytes);
#else
    const BV bytes = __builtin_convertvector(__builtin_convertvector(x, IV), BV);
    std::memcpy(out, &bytes, sizeof bytes);
#endif
}

}  // namespace
}  // namespace orv::kit::float_lanes
