// Fractal value noise in the classic tutorial form: octave i has a lattice of period W / (f
// 2^i) pixels with values from a hash of (ix, iy, i, seed), cosine-interpolated between lattice
// points, weighted p^i; the sum over the octaves divided by sum p^i lies in 0..1 and is
// scaled to 0..255. The seed comes from the kit generator, so each call draws a new cloud.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kit/executor.h"
#include "kit/noise/noise.h"
#include "kit/picture_checks.h"
#include "kit/random_keys.h"

namespace orv::kit {

namespace {

// A lattice value in [0, 1) from its position, octave and seed.
inline double LatticeValue(std::int64_t ix, std::int64_t iy, int octave, std::uint64_t seed) {
    std::uint64_t h = seed ^ (static_cast<std::uint64_t>(ix) * 0x9E3779B97F4A7C15ull);
    h = Mix64(h ^ (static_cast<std::uint64_t>(iy) * 0xC2B2AE3D27D4EB4Full));
    h = Mix64(h + static_cast<std::uint64_t>(octave));
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

inline double CosineMix(double a, double b, double t) {
    const double f = (1.0 - std::cos(t * std::numbers::pi)) * 0.5;
    return a + (b - a) * f;
}

}  // namespace

bool HugoNoise(const ImageView& grey, int octaves, double baseCells, double persistence) {
    if (grey.empty() || grey.bytesPerPixel != 1 || !Finite(baseCells) || !Finite(persistence)) return false;
    const int n = std::clamp(octaves, 1, 12);
    const double f = std::clamp(baseCells, 1.0, 10000.0), p = std::clamp(persistence, 0.0, 1.0);
    const std::uint64_t seed = NextCallKey();
    double total = 0;
    for (int i = 0; i < n; ++i) total += std::pow(p, i);
    ParallelFor(grey.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* out = grey.row(y);
            for (int x = 0; x < grey.width; ++x) {
                double sum = 0, weight = 1;
                for (int i = 0; i < n; ++i, weight *= p) {
                    const double period = grey.width / (f * std::ldexp(1.0, i));
                    const double u = x / period, v = y / period;
                    const double fu = std::floor(u), fv = std::floor(v);
                    const auto ix = static_cast<std::int64_t>(fu), iy = static_cast<std::int64_t>(fv);
                    const double top =
                        CosineMix(LatticeValue(ix, iy, i, seed), LatticeValue(ix + 1, iy, i, seed), u - fu);
                    const double bottom =
                        CosineMix(LatticeValue(ix, iy + 1, i, seed), LatticeValue(ix + 1, iy + 1, i, seed), u - fu);
                    sum += weight * CosineMix(top, bottom, v - fv);
                }
                out[x] = RoundToByte(total > 0 ? sum / total * 255.0 : 0.0);
            }
        }
    });
    return true;
}

}  // namespace orv::kit
