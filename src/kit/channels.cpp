#include "kit/channels.h"

namespace orv::kit {

namespace {

bool Matching(const ImageView& rgba, const ImageView& rgb, const ImageView& alpha) {
    return !rgba.empty() && !rgb.empty() && !alpha.empty() && rgba.bytesPerPixel == 4 && rgb.bytesPerPixel == 3 &&
           alpha.bytesPerPixel == 1 && rgb.width == rgba.width && alpha.width == rgba.width &&
           rgb.height == rgba.height && alpha.height == rgba.height;
}

}  // namespace

bool SplitRGBA(const ImageView& rgba, const ImageView& rgb, const ImageView& alpha) {
    if (!Matching(rgba, rgb, alpha)) return false;
    for (int y = 0; y < rgba.height; ++y) {
        const std::uint8_t* s = rgba.row(y);
        std::uint8_t *c = rgb.row(y), *a = alpha.row(y);
        for (int x = 0; x < rgba.width; ++x, s += 4, c += 3) {
            c[0] = s[0];
            c[1] = s[1];
            c[2] = s[2];
            a[x] = s[3];
        }
    }
    return true;
}

bool CombineRGBA(const ImageView& rgb, const ImageView& alpha, const ImageView& rgba) {
    if (!Matching(rgba, rgb, alpha)) return false;
    for (int y = 0; y < rgba.height; ++y) {
        const std::uint8_t *c = rgb.row(y), *a = alpha.row(y);
        std::uint8_t* d = rgba.row(y);
        for (int x = 0; x < rgba.width; ++x, d += 4, c += 3) {
            d[0] = c[0];
            d[1] = c[1];
            d[2] = c[2];
            d[3] = a[x];
        }
    }
    return true;
}

}  // namespace orv::kit
