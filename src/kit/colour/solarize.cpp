// Solarize: values at or above the threshold are inverted (255 - v), the others kept, as a
// photographic print exposed to light while developing. Threshold 0 means 128. R, G, B.
#include <algorithm>

#include "kit/colour/colour.h"
#include "kit/colour/point_table.h"

namespace orv::kit {

bool Solarize(const ImageView& picture, int threshold) {
    if (!Usable(picture)) return false;
    const int t = threshold == 0 ? 128 : std::clamp(threshold, 1, 255);
    ByteTable table;
    for (int v = 0; v < 256; ++v) table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v >= t ? 255 - v : v);
    ApplyToColour(picture, table);
    return true;
}

}  // namespace orv::kit
