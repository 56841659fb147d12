// 52 "Seamless": makes the picture tile. Each pixel is mixed with its half-period partners,
// the pixels W / 2 across, H / 2 down and both (wrapped round), whose own seams lie in the
// middle of the picture: with wx = min(1, ex / b) and wy = min(1, ey / b), ex and ey the
// distances of the pixel centre to the nearest left or right and top or bottom edge and b the
// band width (value 3, px), the weights are wx wy for the pixel itself, (1 - wx) wy for the
// partner across, wx (1 - wy) for the one down and (1 - wx)(1 - wy) for the diagonal one.
// At an edge only partners remain, and they meet the partners of the opposite edge without a
// seam; beyond the band the picture is unchanged. Band 0 changes nothing. All four bytes are
// mixed alike.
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
        const std::uint8_t* down = source.view.row((y + h / 2) % h);
        std::uint8_t* out = picture.row(y);
        for (int x = 0; x < w; ++x) {
            const double wx = weight(x, w);
            const int across = (x + w / 2) % w;
            const double k[4] = {wx * wy, (1 - wx) * wy, wx * (1 - wy), (1 - wx) * (1 - wy)};
            const std::uint8_t* p[4] = {own + x * 4, own + across * 4, down + x * 4, down + across * 4};
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = RoundToByte(k[0] * p[0][c] + k[1] * p[1][c] + k[2] * p[2][c] + k[3] * p[3][c]);
        }
    }
    return true;
}

}  // namespace orv::script
