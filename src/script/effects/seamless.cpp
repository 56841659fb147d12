// 52 "Seamless": makes the picture tile. Every pixel is mixed with its half-period partner
// (the pixel W / 2 to the side and H / 2 down, wrapped round): the weight of the pixel itself
// is min(1, e / b), e its distance (from the centre) to the nearest edge of the picture and b
// the band width (value 3, px), so inside the band the picture fades linearly into its
// partner, which meets the partner of the opposite edge without a seam. Band 0 changes
// nothing. All four bytes are mixed alike.
#include <algorithm>

#include "script/effects/effects.h"
#include "script/effects/pixels.h"

namespace orv::script {

bool Seamless(const kit::ImageView& picture, const EffectValues& v) {
    const double band = v[3];
    if (band <= 0) return true;
    const PictureCopy source(picture);
    const int w = picture.width, h = picture.height;
    auto weight = [band](int i, int n) { return std::min(1.0, std::min(i + 0.5, n - i - 0.5) / band); };
    for (int y = 0; y < h; ++y) {
        const double wy = weight(y, h);
        const std::uint8_t* own = source.view.row(y);
        const std::uint8_t* partnerRow = source.view.row((y + h / 2) % h);
        std::uint8_t* out = picture.row(y);
        for (int x = 0; x < w; ++x) {
            const double k = std::min(weight(x, w), wy);
            const std::uint8_t* a = own + x * 4;
            const std::uint8_t* b = partnerRow + ((x + w / 2) % w) * 4;
            for (int c = 0; c < 4; ++c) out[x * 4 + c] = RoundToByte(b[c] + k * (a[c] - b[c]));
        }
    }
    return true;
}

}  // namespace orv::script
