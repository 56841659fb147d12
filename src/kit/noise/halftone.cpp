// Halftone: a clustered-dot ordered dither with round dots on a c x c grid from (0, 0). In
// each cell the pixels are ranked by their distance from the cell centre ((c - 1) / 2,
// (c - 1) / 2), ties in row order, and rank k has the threshold 255 (k + 1/2) / c^2; a pixel
// is ink (0) where 255 - v exceeds its threshold, else paper (255). So ink grows from the
// centre outward as the tone darkens, as printed dots do. Each of R, G, B on its own, or
// (luma != 0) on luma with a grey result. Alpha kept.
#include <algorithm>
#include <numeric>
#include <vector>

#include "kit/executor.h"
#include "kit/grey.h"
#include "kit/noise/noise.h"
#include "kit/picture_checks.h"

namespace orv::kit {

namespace {

// threshold[j * c + i] of the cell position (i, j).
std::vector<float> DotThresholds(int c) {
    const int n = c * c;
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    auto distance = [&](int k) {
        const double dx = k % c - (c - 1) / 2.0, dy = k / c - (c - 1) / 2.0;
        return dx * dx + dy * dy;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return distance(a) < distance(b); });
    std::vector<float> t(static_cast<std::size_t>(n));
    for (int rank = 0; rank < n; ++rank)
        t[static_cast<std::size_t>(order[static_cast<std::size_t>(rank)])] =
            static_cast<float>(255.0 * (rank + 0.5) / n);
    return t;
}

}  // namespace

bool Halftone(const ImageView& picture, int cell, int luma) {
    if (!Usable(picture)) return false;
    const int c = std::clamp(cell, 1, 50);
    const std::vector<float> threshold = DotThresholds(c);
    const int bpp = picture.bytesPerPixel;
    ParallelFor(picture.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* p = picture.row(y);
            const float* t = threshold.data() + static_cast<std::size_t>(y % c) * c;
            for (int x = 0; x < picture.width; ++x, p += bpp) {
                const float limit = t[x % c];
                if (luma != 0) {
                    const std::uint8_t v = (255 - GreyOf(p[0], p[1], p[2]) > limit) ? 0 : 255;
                    p[0] = p[1] = p[2] = v;
                } else {
                    for (int k = 0; k < 3; ++k) p[k] = (255 - p[k] > limit) ? 0 : 255;
                }
            }
        }
    });
    return true;
}

}  // namespace orv::kit
