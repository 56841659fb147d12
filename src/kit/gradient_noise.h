// Gradient noise: the improved form (fade 6t^5 - 15t^4 + 10t^3, eight gradient directions
// chosen through a permutation of 0..255), the permutation drawn from a key. Values lie in
// about -1..1 and are 0 at every lattice point. A sum of octaves gives fractal noise.
#pragma once

#include <array>
#include <cstdint>

namespace orv::kit {

class GradientNoise {
  public:
    explicit GradientNoise(std::uint64_t key);

    // The noise at (x, y), the lattice at whole numbers; repeats every 256 in x and in y.
    double operator()(double x, double y) const;

    // The sum over `octaves` of noise(f x, f y) weight, f doubling and the weight multiplied
    // by `persistence` from 1 at each octave, divided by the sum of the weights (0 when they
    // sum to 0).
    double Fractal(double x, double y, int octaves, double persistence) const;

  private:
    std::array<std::uint8_t, 512> p_{};
};

}  // namespace orv::kit
