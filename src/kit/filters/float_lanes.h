// Single-precision vectors for the filter kernels, in the compiler's own vector types, with
// internal linkage throughout: included by a kernel's loops header, built in each level's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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
[[gnu::always_inline]] inline FV Splat(float x) { return FV{} + x; }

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
    const BV bytes = __builtin_convertvector(__builtin_convertvector(x, IV), BV);
    std::memcpy(out, &bytes, sizeof bytes);
}

}  // namespace
}  // namespace orv::kit::float_lanes
