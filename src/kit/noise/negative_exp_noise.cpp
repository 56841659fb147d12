// Negative exponential noise: an exponential draw of mean sigma (variance sigma^2) minus
// sigma, so it is zero-mean with values from -sigma up and a long bright tail (skewness 2).
#include <cmath>

#include "kit/noise/added_noise.h"
#include "kit/noise/noise.h"

namespace orv::kit {

bool AddNegativeExpNoise(const ImageView& picture, double amount, int monochrome, int mask) {
    if (!Usable(picture) || !Finite(amount)) return false;
    const double sigma = SigmaOf(amount);
    AddNoise(picture, NextCallKey(), monochrome, mask,
             [&](CounterStream& s) { return -sigma * std::log(s.UniformOpen()) - sigma; });
    return true;
}

}  // namespace orv::kit
