// Emboss: the colour picture shaded as if its grey heights were a relief lit from one side
// (the shade of kit/relief/relief_shade.h): out = colour x shade.
#include <algorithm>

#include "kit/executor.h"
#include "kit/picture_checks.h"
#include "kit/relief/relief.h"
#include "kit/relief/relief_shade.h"

namespace orv::kit {

bool Emboss(const ImageView& heights, double azimuth, double elevation, int depth, const ImageView& colour,
            const ImageView& destination) {
    if (heights.empty() || heights.bytesPerPixel != 1 || !Usable(colour) || !Usable(destination)) return false;
    if (!SameShape(colour, destination) || heights.width != colour.width || heights.height != colour.height)
        return false;
    if (!Finite(azimuth) || !Finite(elevation)) return false;
    const double d = std::clamp(depth, 1, 100);
    const ReliefShade relief(azimuth, elevation, d);
    const int bpp = colour.bytesPerPixel;
    ParallelFor(heights.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* c = colour.row(y);
            std::uint8_t* o = destination.row(y);
            ShadeRow(heights, y, relief, [&](int x, double shade) {
                for (int k = 0; k < 3; ++k) o[x * bpp + k] = RoundToByte(c[x * bpp + k] * shade);
                if (bpp == 4) o[x * 4 + 3] = c[x * 4 + 3];
            });
        }
    });
    return true;
}

}  // namespace orv::kit
