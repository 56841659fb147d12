// Perlin noise: the improved gradient noise (fade 6t^5 - 15t^4 + 10t^3, eight gradient
// directions picked by a permutation of 0..255 drawn from the kit generator), six octaves of
// lacunarity 2 from a base period of L / 4 pixels (L the longer side), octave i weighted by
// p^i; the sum is stretched from its own smallest to its largest value onto 0..255.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "kit/buffer.h"
#include "kit/executor.h"
#include "kit/noise/noise.h"
#include "kit/picture_checks.h"
#include "kit/random_keys.h"

namespace orv::kit {

namespace {

inline double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
inline double Lerp(double a, double b, double t) { return a + t * (b - a); }

inline double Gradient(int hash, double x, double y) {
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

struct Permutation {
    std::array<int, 512> p{};
    explicit Permutation(std::uint64_t key) {
        std::array<int, 256> base{};
        std::iota(base.begin(), base.end(), 0);
        RowStream s(key, 0);
        for (int i = 255; i > 0; --i) std::swap(base[static_cast<std::size_t>(i)], base[s.Below(i + 1)]);
        for (int i = 0; i < 512; ++i) p[static_cast<std::size_t>(i)] = base[static_cast<std::size_t>(i & 255)];
    }
    double Noise(double x, double y) const {
        const double fx = std::floor(x), fy = std::floor(y);
        const int X = static_cast<int>(static_cast<std::int64_t>(fx) & 255),
                  Y = static_cast<int>(static_cast<std::int64_t>(fy) & 255);
        x -= fx;
        y -= fy;
        const double u = Fade(x), v = Fade(y);
        auto at = [&](int i) { return p[static_cast<std::size_t>(i)]; };
        const int a = at(X) + Y, b = at(X + 1) + Y;
        return Lerp(Lerp(Gradient(at(a), x, y), Gradient(at(b), x - 1, y), u),
                    Lerp(Gradient(at(a + 1), x, y - 1), Gradient(at(b + 1), x - 1, y - 1), u), v);
    }
};

}  // namespace

bool PerlinNoise(const ImageView& grey, double persistence) {
    if (grey.empty() || grey.bytesPerPixel != 1 || !Finite(persistence)) return false;
    const double p = std::clamp(persistence, 0.0, 1.0);
    const Permutation perm(NextCallKey());
    const double base = std::max(grey.width, grey.height) / 4.0;
    const std::size_t pixels = static_cast<std::size_t>(grey.width) * grey.height;
    Buffer<float> field = Buffer<float>::Allocate(pixels);
    ParallelFor(grey.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            for (int x = 0; x < grey.width; ++x) {
                double sum = 0, weight = 1, frequency = 1.0 / base;
                for (int i = 0; i < 6; ++i, weight *= p, frequency *= 2)
                    sum += weight * perm.Noise((x + 0.5) * frequency, (y + 0.5) * frequency);
                field[static_cast<std::size_t>(y) * grey.width + x] = static_cast<float>(sum);
            }
    });
    const auto [lo, hi] = std::minmax_element(field.data(), field.data() + pixels);
    const float low = *lo, range = *hi - *lo;
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x) {
            const float v = field[static_cast<std::size_t>(y) * grey.width + x];
            grey.row(y)[x] = range > 0 ? RoundToByte((v - low) / range * 255.0f) : 128;
        }
    return true;
}

}  // namespace orv::kit
