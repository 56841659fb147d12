/*
 * Holds one generator state shared by all callers and advances it twice for each key handed out.
 */
#include "kit/random_keys.h"

#include <array>

namespace orv::kit {

namespace {

// xoshiro128**: four 32-bit words, never all zero.
std::array<std::uint32_t, 4> generator{};

constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t NextWord() {
    std::array<std::uint32_t, 4>& s = generator;
    const std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

}  // namespace

void SeedKitGenerator() { generator = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u}; }

std::uint64_t NextCallKey() {
    // A state of all zeros would stay zero through every xor, shift and rotation, so it can serve
    // as the mark for "not seeded yet".
    if (generator == std::array<std::uint32_t, 4>{}) SeedKitGenerator();  // used before the kit started
    const std::uint64_t high = NextWord();
    return (high << 32) | NextWord();
}

}  // namespace orv::kit
