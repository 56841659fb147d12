// Tint: the hue turned by a degrees with the largest and smallest of R, G, B kept (HSV value
// and saturation, and HSL lightness and saturation, all stay); positive angles turn red toward
// yellow. Greys do not change. Alpha kept.
#include <algorithm>

#include "kit/colour/colour.h"
#include "kit/colour/hsl.h"
#include "kit/colour/point_table.h"

namespace orv::kit {

bool AdjustTint(const ImageView& picture, int degrees) {
    if (!Usable(picture)) return false;
    const double turn = (degrees % 360) / 360.0;
    const int bpp = picture.bytesPerPixel;
    ParallelFor(picture.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* p = picture.row(y);
            for (int x = 0; x < picture.width; ++x, p += bpp) {
                const int mx = std::max({p[0], p[1], p[2]}), mn = std::min({p[0], p[1], p[2]});
                if (mx == mn) continue;
                const Triple t = FromHue(HueOf(p[0], p[1], p[2]) + turn, mx, mn);
                p[0] = RoundToByte(t.a);
                p[1] = RoundToByte(t.b);
                p[2] = RoundToByte(t.c);
            }
        }
    });
    return true;
}

}  // namespace orv::kit
