// Uniform noise on [mean - sqrt(3) sigma, mean + sqrt(3) sigma], which has variance sigma^2.
#include <cmath>
#include <numbers>

#include "kit/noise/added_noise.h"
#include "kit/noise/noise.h"

namespace orv::kit {

bool AddUniformNoise(const ImageView& picture, double amount, int mean, std::uint64_t seed, int monochrome, int mask) {
    if (!Usable(picture) || !Finite(amount)) return false;
    const double half = std::numbers::sqrt3 * SigmaOf(amount), mu = std::clamp(mean, -255, 255);
    AddNoise(picture, CallKey(seed), monochrome, mask,
             [&](CounterStream& s) { return mu + half * (2.0 * s.UniformOpen() - 1.0); });
    return true;
}

}  // namespace orv::kit
