#include "kit/gradient_noise.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "kit/counter_stream.h"

namespace orv::kit {

namespace {

constexpr double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
constexpr double Lerp(double a, double b, double t) { return a + t * (b - a); }

// The eight gradients x + y, -x + y, x - y, -x - y, x, -x, y, -y as products with -1, 0 and 1,
// which give the same values (up to the sign of a zero, which no later sum keeps) without a
// branch that the hash would make unpredictable.
constexpr double kGradientX[8] = {1, -1, 1, -1, 1, -1, 0, 0};
constexpr double kGradientY[8] = {1, 1, -1, -1, 0, 0, 1, -1};
constexpr double Gradient(int hash, double x, double y) { return kGradientX[hash & 7] * x + kGradientY[hash & 7] * y; }

// Lattice coordinate modulo 256 for any finite value (and 0 for the rest).
inline int Wrap256(double f) {
    if (!(std::fabs(f) < 9.0e15)) return 0;
    return static_cast<int>(static_cast<std::int64_t>(f) & 255);
}

}  // namespace

GradientNoise::GradientNoise(std::uint64_t key) {
    std::array<std::uint8_t, 256> base{};
    std::iota(base.begin(), base.end(), 0);
    CounterStream s(key, 0);
    for (int i = 255; i > 0; --i)
        std::swap(base[static_cast<std::size_t>(i)], base[s.Below(static_cast<std::uint32_t>(i + 1))]);
    for (int i = 0; i < 512; ++i) p_[static_cast<std::size_t>(i)] = base[static_cast<std::size_t>(i & 255)];
}

GradientNoise::Place GradientNoise::PlaceOf(double v) {
    const double f = std::floor(v);
    return {Wrap256(f), v - f, Fade(v - f)};
}

double GradientNoise::At(const Place& px, const Place& py) const {
    const int X = px.cell, Y = py.cell;
    const double x = px.fraction, y = py.fraction, u = px.fade, v = py.fade;
    auto at = [&](int i) { return static_cast<int>(p_[static_cast<std::size_t>(i)]); };
    const int a = at(X) + Y, b = at(X + 1) + Y;
    return Lerp(Lerp(Gradient(at(a), x, y), Gradient(at(b), x - 1, y), u),
                Lerp(Gradient(at(a + 1), x, y - 1), Gradient(at(b + 1), x - 1, y - 1), u), v);
}

double GradientNoise::Fractal(const Place* xs, const Place* ys, int octaves, double persistence) const {
    double sum = 0, total = 0, weight = 1;
    for (int i = 0; i < octaves; ++i, weight *= persistence) {
        sum += weight * At(xs[i], ys[i]);
        total += weight;
    }
    return total > 0 ? sum / total : 0;
}

double GradientNoise::Fractal(double x, double y, int octaves, double persistence) const {
    constexpr int kMost = 32;
    Place xs[kMost], ys[kMost];
    octaves = std::clamp(octaves, 0, kMost);
    double f = 1;
    for (int i = 0; i < octaves; ++i, f *= 2) {
        xs[i] = PlaceOf(x * f);
        ys[i] = PlaceOf(y * f);
    }
    return Fractal(xs, ys, octaves, persistence);
}

}  // namespace orv::kit
