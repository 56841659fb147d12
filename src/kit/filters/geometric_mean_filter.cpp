// Geometric mean filter: exp(sum ln v / n) over the window, a mean that dark values pull down
// more than light ones; any 0 in the window gives 0. The logarithms are summed as exact
// fixed-point integers (fixed_point_mean.h).
#include <cmath>

#include "kit/filters/filters.h"
#include "kit/filters/fixed_point_mean.h"

namespace orv::kit {

bool GeometricMeanFilter(const ImageView& source, const ImageView& destination, int radius, int mask) {
    static const auto logarithms = FixedPointTable([](int v) { return std::log(v); });
    return FixedPointMeanFilter(source, destination, radius, mask, logarithms,
                                [](double sum, double count) { return std::exp(sum / count); });
}

}  // namespace orv::kit
