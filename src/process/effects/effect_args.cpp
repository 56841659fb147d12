/*
 * Turns the raw integers of an effect call and the image size into the EffectArgs the handlers
 * read, so that slider scaling and byte masking happen in one place.
 */
#include "process/effects/effect_args.h"

#include <algorithm>

namespace orv {

EffectArgs ConvertArguments(const HostEffectValues& v, int imageWidth, int imageHeight) {
    EffectArgs a;
    a.N3 = v.N3;
    for (std::size_t k = 0; k < a.P.size(); ++k) a.P[k] = static_cast<float>(static_cast<double>(v.P[k]) * 0.1);
    a.N10 = v.N10;
    a.N11 = v.N11;
    a.F12 = static_cast<std::uint8_t>(v.F12 & 0xFF);
    a.F13 = static_cast<std::uint8_t>(v.F13 & 0xFF);
    a.R = v.R;
    a.G = v.G;
    a.B = v.B;
    // Masked so an out-of-range value can't spill into its neighbour: R = 256 gives 0 here, while
    // a.R keeps 256.
    a.Colour = (static_cast<std::uint32_t>(v.R) & 0xFFu) | ((static_cast<std::uint32_t>(v.G) & 0xFFu) << 8) |
        ((static_cast<std::uint32_t>(v.B) & 0xFFu) << 16);
    a.ScriptPath = v.ScriptPath;
    a.W = imageWidth;
    a.H = imageHeight;
    const long long area = static_cast<long long>(imageWidth) * imageHeight;
    // Integer division held to at least 1: 640 x 480 is 307200, which gives 30 here and 307 below.
    a.CountScaleSmall = static_cast<int>(std::max(1LL, area / 10000));
    a.CountScaleLarge = static_cast<int>(std::max(1LL, area / 1000));
    return a;
}

}  // namespace orv
