// Drop shadow: the source's alpha, grown by `spread` pixels (a maximum filter) and softened
// by a Gaussian of sigma = softness / 10 pixels, shifted by (dx, dy), becomes the alpha of a
// shadow in the colour k; the source is then composited over it ("over"). The picture keeps
// the source's size and place, so a shadow shifted past the edge is cut off.
#include <algorithm>

#include "kit/filters/filters.h"
#include "kit/picture_checks.h"
#include "kit/relief/relief.h"

namespace orv::kit {

bool DropShadow(const ImageView& source, OwnedPicture& result, int dx, int dy, std::uint32_t colour, int spread,
                int softness, int) {
    if (!Usable(source) || source.bytesPerPixel != 4) return false;
    const int w = source.width, h = source.height;
    // A shift beyond the picture leaves no shadow in it; held there, no sum can overflow.
    dx = std::clamp(dx, -w, w);
    dy = std::clamp(dy, -h, h);
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    Buffer<std::uint8_t> alpha = Buffer<std::uint8_t>::Allocate(pixels), work = Buffer<std::uint8_t>::Allocate(pixels);
    const ImageView a{alpha.data(), w, h, 1, w}, b{work.data(), w, h, 1, w};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) alpha[static_cast<std::size_t>(y) * w + x] = source.row(y)[x * 4 + 3];
    const int grow = std::clamp(spread, 0, 20);
    if (grow > 0) {
        MaximumFilter(a, b, grow, 1);
        std::copy(work.data(), work.data() + pixels, alpha.data());
    }
    GaussianBlur(a, b, std::clamp(softness, 0, 1500) / 10.0, 1);
    result.pixels = Buffer<std::uint8_t>::Allocate(pixels * 4);
    result.width = w;
    result.height = h;
    const ImageView out{result.pixels.data(), w, h, 4, static_cast<std::ptrdiff_t>(w) * 4};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = out.row(y) + x * 4;
            const int sx = x - dx, sy = y - dy;
            p[0] = colour & 0xFF;
            p[1] = (colour >> 8) & 0xFF;
            p[2] = (colour >> 16) & 0xFF;
            p[3] = (sx >= 0 && sy >= 0 && sx < w && sy < h) ? work[static_cast<std::size_t>(sy) * w + sx] : 0;
        }
    Overlay(out, source, 0, 0, 1.0, 0);
    return true;
}

}  // namespace orv::kit
