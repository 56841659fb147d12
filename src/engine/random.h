// The engine's one random generator and the byte tables built from it.
//
// The generator is the classic linear congruential one (state * 214013 + 2531011, output bits
// 16..30). Brush grit and the per-pixel variations read long tables of its draws instead of
// drawing per pixel, and every table is rebuilt from RandomSeed, so a seed and a call sequence
// always give the same brush texture.
#pragma once

#include <cstdint>

#include "kit/buffer.h"

namespace orv {

struct EngineState;

struct RandomByteArray {
    kit::Buffer<std::uint8_t> data;
    int count = 0;  // elements last generated; kept when the table is released
};

struct RandomState {
    std::uint32_t RandomSeed = 0;
    std::uint32_t GeneratorState = 0;
    RandomByteArray RandomArrayA;  // modulus 255
    RandomByteArray RandomArrayB;  // modulus 254
};

inline constexpr int kRandomArrayElements = 1000000;

inline void SeedGenerator(RandomState& r, std::uint32_t seed) { r.GeneratorState = seed; }

// One draw, 0..32767.
inline int Draw(RandomState& r) {
    r.GeneratorState = r.GeneratorState * 214013u + 2531011u;
    return static_cast<int>((r.GeneratorState >> 16) & 0x7FFFu);
}

// Seeds the generator with RandomSeed and fills the table with `count` draws reduced modulo
// `modulus` (low 8 bits kept). A table already present is reused as it is.
void MakeRandArrayByte(EngineState& s, RandomByteArray& table, int modulus, int count);
void DeleteRandArrayBtye(EngineState& s, RandomByteArray& table);

// RandomSeed = seed, and the generator is seeded with it at once.
void SetRandomSeed(RandomState& r, std::uint32_t seed);

}  // namespace orv
