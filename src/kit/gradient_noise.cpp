#include "kit/gradient_noise.h"

#include <cmath>
#include <numeric>
#include <utility>

#include "kit/counter_stream.h"

namespace orv::kit {

namespace {

constexpr double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
constexpr double Lerp(double a, double b, double t) { return a + t * (b - a); }

constexpr double Gradient(int hash, double x, double y) {
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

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

double GradientNoise::operator()(double x, double y) const {
    const double fx = std::floor(x), fy = std::floor(y);
    const int X = Wrap256(fx), Y = Wrap256(fy);
    x -= fx;
    y -= fy;
    const double u = Fade(x), v = Fade(y);
    auto at = [&](int i) { return static_cast<int>(p_[static_cast<std::size_t>(i)]); };
    const int a = at(X) + Y, b = at(X + 1) + Y;
    return Lerp(Lerp(Gradient(at(a), x, y), Gradient(at(b), x - 1, y), u),
                Lerp(Gradient(at(a + 1), x, y - 1), Gradient(at(b + 1), x - 1, y - 1), u), v);
}

double GradientNoise::Fractal(double x, double y, int octaves, double persistence) const {
    double sum = 0, total = 0, weight = 1, f = 1;
    for (int i = 0; i < octaves; ++i, weight *= persistence, f *= 2) {
        sum += weight * (*this)(x * f, y * f);
        total += weight;
    }
    return total > 0 ? sum / total : 0;
}

}  // namespace orv::kit
