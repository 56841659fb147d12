// Minimum filter (grey erosion) over the square window: spreads dark values.
#include <algorithm>

#include "kit/filters/extremum_filters.h"
#include "kit/filters/filters.h"
#include "kit/filters/rank_output.h"

namespace orv::kit {

bool MinimumFilter(const ImageView& source, const ImageView& destination, int radius, int mask) {
    return RankFilterInto(source, destination, radius, mask,
                          [&](int r, std::uint8_t* result) { ExtremumOfWindows<TakeMin>(source, r, result); });
}

}  // namespace orv::kit
