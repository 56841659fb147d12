// Canny edges: Gaussian smoothing of sigma, the Sobel gradient magnitude, non-maximum
// suppression across the gradient in four directions, and hysteresis: pixels above the high
// threshold start edges, which grow (8-connected) through pixels above the low one. high =
// highFraction x the largest magnitude, low = lowRatio x high. 255 on edges, 0 elsewhere.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/buffer.h"
#include "kit/executor.h"
#include "kit/filters/filters.h"
#include "kit/filters/window_sums.h"
#include "kit/picture_checks.h"
#include "kit/relief/relief.h"

namespace orv::kit {

// Runs in strict stages, each needing the whole result of the one before: blur, gradient,
// thresholds, thinning, edge growth, output. Unfit arguments return false before anything is
// written; the numeric settings are clamped rather than refused.
bool CannyEdges(const ImageView& grey, const ImageView& edges, double sigma, double lowRatio, double highFraction) {
    if (grey.empty() || edges.empty() || grey.bytesPerPixel != 1 || edges.bytesPerPixel != 1) return false;
    if (grey.width != edges.width || grey.height != edges.height) return false;
    if (!Finite(sigma) || !Finite(lowRatio) || !Finite(highFraction)) return false;
    const int w = grey.width, h = grey.height;
    const std::size_t n = static_cast<std::size_t>(w) * h;
    Buffer<std::uint8_t> smooth = Buffer<std::uint8_t>::Allocate(n);
    const ImageView smoothView{smooth.data(), w, h, 1, w};
    GaussianBlur(grey, smoothView, std::clamp(sigma, 0.0, 20.0), 1);
    // Neighbours beyond the border are read from the nearest edge pixel, so the border itself
    // creates no gradient.
    auto S = [&](int x, int y) {
        return static_cast<float>(smooth[static_cast<std::size_t>(ClampIndex(y, h)) * w + ClampIndex(x, w)]);
    };
    Buffer<float> magnitude = Buffer<float>::Allocate(n);
    Buffer<std::uint8_t> direction = Buffer<std::uint8_t>::Allocate(n);
    ParallelFor(h, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            for (int x = 0; x < w; ++x) {
                const float gx = S(x + 1, y - 1) + 2 * S(x + 1, y) + S(x + 1, y + 1) - S(x - 1, y - 1) -
                    2 * S(x - 1, y) - S(x - 1, y + 1);
                const float gy = S(x - 1, y + 1) + 2 * S(x, y + 1) + S(x + 1, y + 1) - S(x - 1, y - 1) -
                    2 * S(x, y - 1) - S(x + 1, y - 1);
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                magnitude[i] = std::sqrt(gx * gx + gy * gy);
                // 0: across x, 1: the diagonal of y = x, 2: across y, 3: the other diagonal.
                const float angle = std::atan2(gy, gx) * 57.29578f;
                // Opposite gradients lie on the same line, so negative angles are turned by half a
                // circle: -135 becomes 45 and falls in direction 1. An angle of exactly 180 joins
                // direction 0 through the 157.5 test.
                const float a = angle < 0 ? angle + 180 : angle;
                direction[i] = static_cast<std::uint8_t>(a < 22.5f || a >= 157.5f ? 0
                                                             : a < 67.5f          ? 1
                                                             : a < 112.5f         ? 2
                                                                                  : 3);
            }
    });
    float largest = 0;
    for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, magnitude[i]);
    // Thresholds follow the strongest gradient in the picture: with a largest magnitude of 400,
    // highFraction 0.2 and lowRatio 0.5 they are 80 and 40. As lowRatio is held to 0..1, low never
    // exceeds high.
    const float high = static_cast<float>(std::clamp(highFraction, 0.0, 1.0)) * largest;
    const float low = static_cast<float>(std::clamp(lowRatio, 0.0, 1.0)) * high;
    // Non-maximum suppression: 2 strong, 1 weak, 0 none.
    Buffer<std::uint8_t> kind = Buffer<std::uint8_t>::Allocate(n);
    // Indexed by the direction codes stored above, so the two must change together; y grows
    // downward, which makes (1, 1) the 45 degree step.
    static constexpr int kStep[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    // A separate pass, because it reads magnitudes from neighbouring rows that another range may
    // have computed.
    ParallelFor(h, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                const float m = magnitude[i];
                // In a flat picture both thresholds are 0, and the test for m <= 0 is what keeps
                // every pixel from counting as strong.
                if (m <= 0 || m < low) continue;
                const int dx = kStep[direction[i]][0], dy = kStep[direction[i]][1];
                auto M = [&](int u, int v) {
                    return magnitude[static_cast<std::size_t>(ClampIndex(v, h)) * w + ClampIndex(u, w)];
                };
                // Only a strictly larger neighbour suppresses a pixel, so a ridge of two equal
                // magnitudes keeps both.
                if (m < M(x + dx, y + dy) || m < M(x - dx, y - dy)) continue;
                kind[i] = m >= high ? 2 : 1;
            }
    });
    // Hysteresis from every strong pixel.
    std::vector<std::size_t> stack;
    for (std::size_t i = 0; i < n; ++i)
        if (kind[i] == 2) stack.push_back(i);
    while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        for (int v = y - 1; v <= y + 1; ++v)
            for (int u = x - 1; u <= x + 1; ++u) {
                // Without this test, u = -1 would index the last pixel of the row above and join
                // edges across opposite sides.
                if (u < 0 || v < 0 || u >= w || v >= h) continue;
                const std::size_t j = static_cast<std::size_t>(v) * w + u;
                if (kind[j] == 1) {
                    // Marked before it is pushed, so no pixel enters the stack twice and the loop
                    // must end.
                    kind[j] = 2;
                    stack.push_back(j);
                }
            }
    }
    // Weak pixels that no strong one reached are still 1 and come out as 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) edges.row(y)[x] = kind[static_cast<std::size_t>(y) * w + x] == 2 ? 255 : 0;
    return true;
}

}  // namespace orv::kit
