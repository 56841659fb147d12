// Arithmetic mean filter: the rounded mean of the window, which is exactly the box blur; the
// rank-filter family holds its radius to 0..20.
#include <algorithm>

#include "kit/filters/filters.h"

namespace orv::kit {

bool ArithmeticMeanFilter(const ImageView& source, const ImageView& destination, int radius, int mask) {
    return BoxBlur(source, destination, std::clamp(radius, 0, 20), mask);
}

}  // namespace orv::kit
