// Posterize: n levels a channel, v' = round(round(v (n - 1) / 255) 255 / (n - 1)); n below 2
// means the default of 4 levels, above 255 is 255. R, G, B; alpha kept.
#include <algorithm>
#include <cmath>

#include "kit/colour/colour.h"
#include "kit/colour/point_table.h"

namespace orv::kit {

bool Posterize(const ImageView& picture, int levels) {
    if (!Usable(picture)) return false;
    const int n = levels < 2 ? 4 : std::min(levels, 255);
    ByteTable t;
    for (int v = 0; v < 256; ++v) {
        const double step = std::floor(v * (n - 1) / 255.0 + 0.5);
        t[static_cast<std::size_t>(v)] = RoundToByte(step * 255.0 / (n - 1));
    }
    ApplyToColour(picture, t);
    return true;
}

}  // namespace orv::kit
