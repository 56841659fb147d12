// Brightness and contrast: the classic curve on v = value / 255. Brightness b in -1..1 moves
// every value toward black (b < 0: v (1 + b)) or toward white (v + (1 - v) b), so 0 and 1
// keep their meaning; contrast c in -1..1 then tilts the curve about the middle with slope
// tan((c + 1) pi / 4): 0 is neutral, -1 flat grey, +1 a step. R, G, B; alpha kept.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/colour/colour.h"
#include "kit/colour/point_table.h"

namespace orv::kit {

bool AdjustBrightnessContrast(const ImageView& picture, double brightness, double contrast) {
    if (!Usable(picture) || !Finite(brightness) || !Finite(contrast)) return false;
    const double b = std::clamp(brightness, -1.0, 1.0), c = std::clamp(contrast, -1.0, 1.0);
    // tan grows without bound at c = 1; the steepest slope kept is a step of one level.
    const double slope = std::min(std::tan((c + 1.0) * std::numbers::pi / 4.0), 255.0 * 2.0);
    ByteTable table;
    for (int i = 0; i < 256; ++i) {
        double v = i / 255.0;
        v = b < 0 ? v * (1.0 + b) : v + (1.0 - v) * b;
        v = (v - 0.5) * slope + 0.5;
        table[static_cast<std::size_t>(i)] = RoundToByte(v * 255.0);
    }
    ApplyToColour(picture, table);
    return true;
}

}  // namespace orv::kit
