// Fingerprint: contour ridges of the grey picture. G, its Gaussian of sigma m pixels, is read
// as a height, and out = 127.5 + 127.5 cos(2 pi n G / 255) draws n ridges over the grey
// range along its contour lines; `binary` thresholds them at 128 into black and white.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/buffer.h"
#include "kit/filters/filters.h"
#include "kit/picture_checks.h"
#include "kit/relief/relief.h"

namespace orv::kit {

bool Fingerprint(const ImageView& grey, const ImageView& output, double ridges, int sigma, int binary) {
    if (grey.empty() || output.empty() || grey.bytesPerPixel != 1 || output.bytesPerPixel != 1) return false;
    if (grey.width != output.width || grey.height != output.height || !Finite(ridges)) return false;
    const double n = std::clamp(ridges, 0.0, 1000.0);
    const int w = grey.width, h = grey.height;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    Buffer<std::uint8_t> blurred = Buffer<std::uint8_t>::Allocate(pixels);
    GaussianBlur(grey, {blurred.data(), w, h, 1, w}, std::clamp(sigma, 0, 10), 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double g = blurred[static_cast<std::size_t>(y) * w + x];
            const double v = 127.5 + 127.5 * std::cos(2 * std::numbers::pi * n * g / 255.0);
            output.row(y)[x] = binary != 0 ? (v >= 128 ? 255 : 0) : RoundToByte(v);
        }
    return true;
}

}  // namespace orv::kit
