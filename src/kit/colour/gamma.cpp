// Gamma: v' = 255 (v / 255)^(1 / gamma) on R, G, B, so gamma above 1 lifts the mid-tones
// and below 1 darkens them while black and white stay; gamma below 0.01 counts as 0.01.
#include <algorithm>
#include <cmath>

#include "kit/colour/colour.h"
#include "kit/colour/point_table.h"

namespace orv::kit {

bool AdjustGamma(const ImageView& picture, double gamma) {
    if (!Usable(picture) || !Finite(gamma)) return false;
    const double g = std::clamp(gamma, 0.01, 100.0);
    ByteTable table;
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = RoundToByte(255.0 * std::pow(i / 255.0, 1.0 / g));
    ApplyToColour(picture, table);
    return true;
}

}  // namespace orv::kit
