// Median filter over the square window (its side is odd, so the median is one of the values):
// removes impulse noise while keeping edges. Huang's sliding histogram: along each row the
// window's histogram per channel loses one column and gains one, and the median moves from
// its last place by as many bins as the counts below it require, O(r) a pixel.
#include "kit/filters/filters.h"
#include "kit/filters/median_rows.h"
#include "kit/filters/rank_output.h"

namespace orv::kit {

bool MedianFilter(const ImageView& source, const ImageView& destination, int radius, int mask) {
    return RankFilterInto(source, destination, radius, mask,
                          [&](int r, std::uint8_t* result) { MedianOfWindows(source, r, result); });
}

}  // namespace orv::kit
