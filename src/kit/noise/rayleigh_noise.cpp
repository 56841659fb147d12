// Rayleigh noise: a Rayleigh draw of scale s = sigma / sqrt(2 - pi / 2) (variance sigma^2)
// minus its mean s sqrt(pi / 2): zero-mean, skewness 0.63.
#include <cmath>
#include <numbers>

#include "kit/noise/added_noise.h"
#include "kit/noise/noise.h"

namespace orv::kit {

bool AddRayleighNoise(const ImageView& picture, double amount, int monochrome, int mask) {
    if (!Usable(picture) || !Finite(amount)) return false;
    const double scale = SigmaOf(amount) / std::sqrt(2.0 - std::numbers::pi / 2.0);
    const double mean = scale * std::sqrt(std::numbers::pi / 2.0);
    AddNoise(picture, NextCallKey(), monochrome, mask,
             [&](CounterStream& s) { return scale * std::sqrt(-2.0 * std::log(s.UniformOpen())) - mean; });
    return true;
}

}  // namespace orv::kit
