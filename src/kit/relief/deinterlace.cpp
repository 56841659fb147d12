// Deinterlace: one field of an interlaced picture (the odd lines, or with mode bit 2 the even
// ones) is dropped and rebuilt from the other: with mode bit 0 as the rounded average of the
// kept lines above and below (a copy of the one neighbour at an edge), without it as a copy
// of the kept line above (below at the top). All channels.
#include <vector>

#include "kit/picture_checks.h"
#include "kit/relief/relief.h"

namespace orv::kit {

bool Deinterlace(const ImageView& picture, int mode) {
    if (!Usable(picture)) return false;
    const int h = picture.height;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * picture.bytesPerPixel;
    const int first = (mode & 4) != 0 ? 0 : 1;  // the first rebuilt line
    for (int y = first; y < h; y += 2) {
        const bool above = y - 1 >= 0, below = y + 1 < h;
        std::uint8_t* out = picture.row(y);
        if (!above && !below) continue;
        const std::uint8_t* a = picture.row(above ? y - 1 : y + 1);
        const std::uint8_t* b = picture.row(below ? y + 1 : y - 1);
        if ((mode & 1) == 0) b = a;
        for (std::size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<std::uint8_t>((a[i] + b[i] + 1) >> 1);
    }
    return true;
}

}  // namespace orv::kit
