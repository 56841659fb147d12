// Duotone: a gradient map of luma t = Y / 255 through black, the colour k and white (t <= 1/2:
// 2 t k; above: k + (2 t - 1)(255 - k)), so shadows take the colour's dark side and lights its
// pale side. Alpha kept.
#include "kit/colour/colour.h"
#include "kit/colour/point_table.h"
#include "kit/grey.h"

namespace orv::kit {

bool Duotone(const ImageView& picture, std::uint32_t colour) {
    if (!Usable(picture)) return false;
    std::array<ByteTable, 3> map{};  // by luma, for R, G, B
    for (int c = 0; c < 3; ++c) {
        const double k = (colour >> (8 * c)) & 0xFF;
        for (int v = 0; v < 256; ++v) {
            const double t = v / 255.0;
            map[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] =
                RoundToByte(t <= 0.5 ? 2 * t * k : k + (2 * t - 1) * (255 - k));
        }
    }
    const int bpp = picture.bytesPerPixel;
    ParallelFor(picture.height, 32, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* p = picture.row(y);
            for (int x = 0; x < picture.width; ++x, p += bpp) {
                const std::uint8_t luma = GreyOf(p[0], p[1], p[2]);
                for (int c = 0; c < 3; ++c) p[c] = map[static_cast<std::size_t>(c)][luma];
            }
        }
    });
    return true;
}

}  // namespace orv::kit
