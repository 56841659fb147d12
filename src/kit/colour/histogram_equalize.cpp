// Histogram equalisation per channel: each value goes to lo + (c(v) - c_min)(hi - lo) /
// (N - c_min), c the cumulative histogram and c_min its first non-zero count, which spreads
// the values evenly over lo..hi (the common equalisation for lo 0, hi 255). A channel that
// holds a single value is left as it is.
#include <algorithm>

#include "kit/colour/colour.h"
#include "kit/colour/equalize_table.h"
#include "kit/colour/point_table.h"

namespace orv::kit {

bool HistogramEqualize(const ImageView& picture, int lo, int hi, int mask) {
    if (!Usable(picture)) return false;
    const std::array<Histogram, 4> h = HistogramsOf(picture);
    std::array<ByteTable, 4> tables{};
    for (int c = 0; c < picture.bytesPerPixel; ++c)
        tables[static_cast<std::size_t>(c)] = EqualizeTable(h[static_cast<std::size_t>(c)], lo, hi);
    ApplyTables(picture, tables, mask);
    return true;
}

}  // namespace orv::kit
