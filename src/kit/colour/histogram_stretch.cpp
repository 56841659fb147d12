// Histogram stretch per channel: the values between the p1 % darkest and the p2 % lightest
// spread over 0..255 (a contrast stretch with clipping at both ends, as a percentile
// rescale), the clipped values held at the ends.
#include "kit/colour/colour.h"
#include "kit/colour/equalize_table.h"
#include "kit/colour/point_table.h"

namespace orv::kit {

bool HistogramStretch(const ImageView& picture, double lowPercent, double highPercent, int mask) {
    if (!Usable(picture) || !Finite(lowPercent) || !Finite(highPercent)) return false;
    const std::array<Histogram, 4> h = HistogramsOf(picture);
    std::array<ByteTable, 4> tables{};
    for (int c = 0; c < picture.bytesPerPixel; ++c)
        tables[static_cast<std::size_t>(c)] = StretchTable(h[static_cast<std::size_t>(c)], lowPercent, highPercent);
    ApplyTables(picture, tables, mask);
    return true;
}

}  // namespace orv::kit
