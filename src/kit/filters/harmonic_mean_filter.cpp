// Harmonic mean filter: n / sum (1 / v) over the window, a mean that removes light impulses
// and keeps dark detail; any 0 in the window gives 0. The reciprocals are summed as exact
// fixed-point integers (fixed_point_mean.h).
#include "kit/filters/filters.h"
#include "kit/filters/fixed_point_mean.h"

namespace orv::kit {

bool HarmonicMeanFilter(const ImageView& source, const ImageView& destination, int radius, int mask) {
    static const auto reciprocals = FixedPointTable([](int v) { return 1.0 / v; });
    return FixedPointMeanFilter(source, destination, radius, mask, reciprocals,
                                [](double sum, double count) { return count / sum; });
}

}  // namespace orv::kit
