// Negative: 255 - v on R, G, B; alpha kept.
#include "kit/colour/colour.h"
#include "kit/colour/point_table.h"

namespace orv::kit {

bool Invert(const ImageView& picture) {
    if (!Usable(picture)) return false;
    ByteTable t;
    for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(255 - v);
    ApplyToColour(picture, t);
    return true;
}

}  // namespace orv::kit
