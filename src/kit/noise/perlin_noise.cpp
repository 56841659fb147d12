// Perlin noise: the improved gradient noise of kit/gradient_noise.h (its permutation drawn
// from the kit generator), six octaves of lacunarity 2 from a base period of L / 4 pixels (L
// the longer side), octave i weighted by p^i; the sum is stretched from its own smallest to
// its largest value onto 0..255.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/buffer.h"
#include "kit/executor.h"
#include "kit/gradient_noise.h"
#include "kit/noise/noise.h"
#include "kit/picture_checks.h"
#include "kit/random_keys.h"

namespace orv::kit {

bool PerlinNoise(const ImageView& grey, double persistence) {
    if (grey.empty() || grey.bytesPerPixel != 1 || !Finite(persistence)) return false;
    const double p = std::clamp(persistence, 0.0, 1.0);
    const GradientNoise noise(NextCallKey());
    const double base = std::max(grey.width, grey.height) / 4.0;
    const std::size_t pixels = static_cast<std::size_t>(grey.width) * grey.height;
    // Each column's places at the six octaves, worked out once for all rows.
    constexpr int kOctaves = 6;
    Buffer<GradientNoise::Place> columns =
        Buffer<GradientNoise::Place>::Allocate(static_cast<std::size_t>(grey.width) * kOctaves);
    for (int x = 0; x < grey.width; ++x) {
        double frequency = 1.0 / base;
        for (int i = 0; i < kOctaves; ++i, frequency *= 2)
            columns[static_cast<std::size_t>(x) * kOctaves + i] = GradientNoise::PlaceOf((x + 0.5) * frequency);
    }
    Buffer<float> field = Buffer<float>::Allocate(pixels);
    ParallelFor(grey.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            GradientNoise::Place rows[kOctaves];
            double frequency = 1.0 / base;
            for (int i = 0; i < kOctaves; ++i, frequency *= 2) rows[i] = GradientNoise::PlaceOf((y + 0.5) * frequency);
            for (int x = 0; x < grey.width; ++x) {
                double sum = 0, weight = 1;
                const GradientNoise::Place* column = &columns[static_cast<std::size_t>(x) * kOctaves];
                for (int i = 0; i < kOctaves; ++i, weight *= p) sum += weight * noise.At(column[i], rows[i]);
                field[static_cast<std::size_t>(y) * grey.width + x] = static_cast<float>(sum);
            }
        }
    });
    const auto [lo, hi] = std::minmax_element(field.data(), field.data() + pixels);
    const float low = *lo, range = *hi - *lo;
    ParallelFor(grey.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            for (int x = 0; x < grey.width; ++x) {
                const float v = field[static_cast<std::size_t>(y) * grey.width + x];
                grey.row(y)[x] = range > 0 ? RoundToByte((v - low) / range * 255.0f) : 128;
            }
    });
    return true;
}

}  // namespace orv::kit
