// Gaussian noise: each value gets a draw of Normal(mean, sigma^2), sigma = sqrt(amount), by
// the Box-Muller transform of two uniforms from the row's stream.
#include <cmath>
#include <numbers>

#include "kit/noise/added_noise.h"
#include "kit/noise/noise.h"

namespace orv::kit {

bool AddGaussianNoise(const ImageView& picture, double amount, int mean, std::uint64_t seed, int monochrome, int mask) {
    if (!Usable(picture) || !Finite(amount)) return false;
    const double sigma = SigmaOf(amount), mu = std::clamp(mean, -255, 255);
    AddNoise(picture, CallKey(seed), monochrome, mask, [&](CounterStream& s) {
        const double u1 = s.UniformOpen(), u2 = s.UniformOpen();
        return mu + sigma * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    });
    return true;
}

}  // namespace orv::kit
