// The kit's randomness: one xoshiro128** generator, seeded with a fixed constant when the kit
// starts, from which every random operation takes one 64-bit key per call; inside the call
// each row (or tile) draws from its own counter-based stream keyed by (call key, row). So a
// sequence of calls from start-up repeats bit for bit, each call gives fresh noise, and the
// pixels do not depend on how many threads share the rows.
#pragma once

#include <cstdint>

namespace orv::kit {

// Reseeds the kit generator with its start-up constant (done by Initialize).
void SeedKitGenerator();

// The next 64-bit key from the kit generator (two 32-bit outputs, high word first).
std::uint64_t NextCallKey();

// An operation's key: `seed` itself when it is not 0, else the next key from the generator.
inline std::uint64_t CallKey(std::uint64_t seed) { return seed != 0 ? seed : NextCallKey(); }

// SplitMix64: the counter-based stream of one row. Each Next() advances by the golden gamma.
class RowStream {
  public:
    RowStream(std::uint64_t key, std::uint64_t row) : state_(Mix(key ^ Mix(row + 0x632BE59BD9B4E019ull))) {}

    std::uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ull;
        return Mix(state_);
    }
    // Uniform in [0, 1) with 24 bits (a float's mantissa).
    float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    // Uniform in (0, 1], never 0: for logarithms.
    double UniformOpen() { return (static_cast<double>(Next() >> 11) + 1.0) * (1.0 / 9007199254740992.0); }
    // Uniform integer in [0, n), n >= 1 (multiply-shift, bias below 2^-32).
    std::uint32_t Below(std::uint32_t n) {
        return static_cast<std::uint32_t>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }

    static std::uint64_t Mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

  private:
    std::uint64_t state_;
};

}  // namespace orv::kit
