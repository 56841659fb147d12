// Counter-based random numbers: a value is a pure function of a key and a counter, so a
// picture drawn from them does not depend on the order in which its rows (or shapes) are
// computed, nor on how many threads share them.
#pragma once

#include <cstdint>

namespace orv::kit {

// The SplitMix64 finaliser: a bijective mix of 64 bits.
constexpr std::uint64_t Mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A key for one item (row, tile, shape) of a call keyed by `key`.
constexpr std::uint64_t ItemKey(std::uint64_t key, std::uint64_t item) {
    return Mix64(key ^ Mix64(item + 0x632BE59BD9B4E019ull));
}

// The SplitMix64 stream of one item: each Next() advances by the golden gamma.
class CounterStream {
  public:
    constexpr CounterStream(std::uint64_t key, std::uint64_t item) : state_(ItemKey(key, item)) {}

    constexpr std::uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ull;
        return Mix64(state_);
    }
    // Uniform in [0, 1) with 53 bits.
    constexpr double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [0, 1) with 24 bits (a float's mantissa).
    constexpr float UniformFloat() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    // Uniform in (0, 1], never 0: for logarithms.
    constexpr double UniformOpen() { return (static_cast<double>(Next() >> 11) + 1.0) * (1.0 / 9007199254740992.0); }
    // Uniform integer in [0, n), n >= 1 (multiply-shift, bias below 2^-32).
    constexpr std::uint32_t Below(std::uint32_t n) {
        return static_cast<std::uint32_t>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
    }
    // A byte, uniform.
    constexpr std::uint8_t Byte() { return static_cast<std::uint8_t>(Next() >> 56); }

  private:
    std::uint64_t state_;
};

// A uniform value in [0, 1) for a point of a lattice: a pure function of (key, i, j). Loops
// that hold i or j still can keep its half (LatticeColumn, LatticeRow) and join the two with
// LatticeUniformOf, for the same value.
constexpr std::uint64_t LatticeColumn(std::uint64_t key, std::int64_t i) {
    return ItemKey(key, static_cast<std::uint64_t>(i));
}
constexpr std::uint64_t LatticeRow(std::int64_t j) { return Mix64(static_cast<std::uint64_t>(j)); }
constexpr double LatticeUniformOf(std::uint64_t column, std::uint64_t row) {
    return static_cast<double>(Mix64(column ^ row) >> 11) * (1.0 / 9007199254740992.0);
}
constexpr double LatticeUniform(std::uint64_t key, std::int64_t i, std::int64_t j) {
    return LatticeUniformOf(LatticeColumn(key, i), LatticeRow(j));
}

}  // namespace orv::kit
