// Threshold per channel: 255 where lo <= v <= hi, else 0 (a band threshold; lo and hi are
// held to 0..255, and lo > hi gives 0 everywhere).
#include <algorithm>

#include "kit/colour/colour.h"
#include "kit/colour/point_table.h"

namespace orv::kit {

bool Threshold(const ImageView& picture, int lo, int hi, int mask) {
    if (!Usable(picture)) return false;
    lo = std::clamp(lo, 0, 255);
    hi = std::clamp(hi, 0, 255);
    ByteTable t;
    for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = (v >= lo && v <= hi) ? 255 : 0;
    ApplyTables(picture, {t, t, t, t}, mask);
    return true;
}

}  // namespace orv::kit
