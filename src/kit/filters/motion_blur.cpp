// Directional blurs: the average of the source, sampled bilinearly (edges extended), along a
// path through each pixel, then mixed with the source by `mix` percent.
//   kind 0  linear: the segment of `length` pixels centred on the pixel, in the direction
//           `angle` degrees counter-clockwise from +x on screen;
//   kind 1  spin: the circular arc about the picture centre through the pixel, spanning
//           +-length / 2 degrees;
//   kind 2  zoom: the points c + (p - c)(1 - t length / 100), t in 0..1, toward the centre c.
// Each path takes at least one sample per pixel of its length, both ends included, so that
// long paths do not break up into copies. All four channels are averaged alike (straight, not
// premultiplied, as every filter here).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kit/executor.h"
#include "kit/filters/filters.h"
#include "kit/filters/window_sums.h"
#include "kit/picture_checks.h"

namespace orv::kit {

namespace {

// Adds the bilinear sample at (x, y) (continuous coordinates, centres at + 0.5) to acc.
inline void AddSample(const ImageView& s, float x, float y, float* acc) {
    const float fx = x - 0.5f, fy = y - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    const int xa = ClampIndex(x0, s.width), xb = ClampIndex(x0 + 1, s.width);
    const std::uint8_t* ra = s.row(ClampIndex(y0, s.height));
    const std::uint8_t* rb = s.row(ClampIndex(y0 + 1, s.height));
    const int bpp = s.bytesPerPixel;
    const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
    for (int c = 0; c < bpp; ++c)
        acc[c] += w00 * ra[xa * bpp + c] + w10 * ra[xb * bpp + c] + w01 * rb[xa * bpp + c] + w11 * rb[xb * bpp + c];
}

inline int SamplesFor(float pathLength) { return static_cast<int>(std::ceil(std::max(0.0f, pathLength))) + 1; }

}  // namespace

bool MotionBlur(const ImageView& source, const ImageView& destination, double angle, double length, int mix, int kind) {
    if (!UsablePair(source, destination) || !Finite(angle) || !Finite(length)) return false;
    if (kind < 0 || kind > 2) return false;
    const float d = static_cast<float>(std::clamp(length, 0.0, 20.0));
    const float q = static_cast<float>(std::clamp(mix, 0, 100)) / 100.0f;
    const float radians = static_cast<float>(angle * std::numbers::pi / 180.0);
    const float dirX = std::cos(radians), dirY = -std::sin(radians);  // y grows downwards
    const float cx = source.width * 0.5f, cy = source.height * 0.5f;
    const int bpp = source.bytesPerPixel;
    ParallelFor(source.height, 8, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* s = source.row(y);
            std::uint8_t* o = destination.row(y);
            for (int x = 0; x < source.width; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                float acc[4] = {0, 0, 0, 0};
                int n = 1;
                if (kind == 0) {
                    n = SamplesFor(d);
                    for (int k = 0; k < n; ++k) {
                        const float t = n == 1 ? 0.0f : (static_cast<float>(k) / (n - 1) - 0.5f) * d;
                        AddSample(source, px + t * dirX, py + t * dirY, acc);
                    }
                } else if (kind == 1) {
                    const float rx = px - cx, ry = py - cy;
                    const float arc = std::sqrt(rx * rx + ry * ry) * d * std::numbers::pi_v<float> / 180.0f;
                    n = SamplesFor(arc);
                    for (int k = 0; k < n; ++k) {
                        const float t = n == 1 ? 0.0f : (static_cast<float>(k) / (n - 1) - 0.5f) * d;
                        const float phi = t * std::numbers::pi_v<float> / 180.0f;
                        const float cs = std::cos(phi), sn = std::sin(phi);
                        AddSample(source, cx + rx * cs + ry * sn, cy - rx * sn + ry * cs, acc);
                    }
                } else {
                    const float rx = px - cx, ry = py - cy;
                    n = SamplesFor(std::sqrt(rx * rx + ry * ry) * d / 100.0f);
                    for (int k = 0; k < n; ++k) {
                        const float f = 1.0f - (n == 1 ? 0.0f : static_cast<float>(k) / (n - 1)) * d / 100.0f;
                        AddSample(source, cx + rx * f, cy + ry * f, acc);
                    }
                }
                for (int c = 0; c < bpp; ++c) {
                    const float v = s[x * bpp + c];
                    o[x * bpp + c] = RoundToByte(v + q * (acc[c] / static_cast<float>(n) - v));
                }
            }
        }
    });
    return true;
}

}  // namespace orv::kit
