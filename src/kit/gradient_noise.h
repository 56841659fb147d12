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

    // One coordinate's place in the lattice: its cell (modulo 256), the fraction above the
    // cell and the fraction's fade. Loops over a picture work a row's and a column's places
    // out once and join them with At.
    struct Place {
        int cell = 0;
        double fraction = 0, fade = 0;
    };
    static Place PlaceOf(double v);

    // The noise at (x, y), the lattice at whole numbers; repeats every 256 in x and in y.
    double operator()(double x, double y) const { return At(PlaceOf(x), PlaceOf(y)); }
    double At(const Place& x, const Place& y) const;

    // The sum over `octaves` of noise(f x, f y) weight, f doubling and the weight multiplied
    // by `persistence` from 1 at each octave, divided by the sum of the weights (0 when they
    // sum to 0).
    double Fractal(double x, double y, int octaves, double persistence) const;
    // The same from the places of f x and f y of each octave (xs[i], ys[i] at f = 2^i).
    double Fractal(const Place* xs, const Place* ys, int octaves, double persistence) const;

  private:
    std::array<std::uint8_t, 512> p_{};
};

}  // namespace orv::kit
