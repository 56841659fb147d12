// Crackle (craquelure): a jittered grid of points, one per cell of side c, placed from the
// seed; a pixel lies on a crack where its distances to the nearest two points differ by less
// than a pixel (F2 - F1 < 1, the borders of the Worley cells), and crack pixels darken by a
// percent, out = v (1 - a / 100). R, G, B; alpha copied.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/executor.h"
#include "kit/picture_checks.h"
#include "kit/random_keys.h"
#include "kit/relief/relief.h"

namespace orv::kit {

namespace {

// The point of grid cell (i, j), anywhere inside the cell.
inline void CellPoint(std::uint64_t key, int i, int j, int c, double& px, double& py) {
    CounterStream s(key,
                    (static_cast<std::uint64_t>(static_cast<std::uint32_t>(j)) << 32) | static_cast<std::uint32_t>(i));
    px = (i + s.UniformFloat()) * c;
    py = (j + s.UniformFloat()) * c;
}

}  // namespace

bool Crackle(const ImageView& source, const ImageView& destination, int cell, int amount, std::uint64_t seed) {
    if (!UsablePair(source, destination)) return false;
    const int c = std::clamp(cell, 4, 10000);
    const float keep = 1.0f - static_cast<float>(std::clamp(amount, 0, 100)) / 100.0f;
    const std::uint64_t key = CallKey(seed);
    const int bpp = source.bytesPerPixel;
    ParallelFor(source.height, 8, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* s = source.row(y);
            std::uint8_t* d = destination.row(y);
            for (int x = 0; x < source.width; ++x) {
                const double fx = x + 0.5, fy = y + 0.5;
                const int ci = x / c, cj = y / c;
                double f1 = std::numeric_limits<double>::max(), f2 = f1;
                for (int j = cj - 2; j <= cj + 2; ++j)
                    for (int i = ci - 2; i <= ci + 2; ++i) {
                        double px, py;
                        CellPoint(key, i, j, c, px, py);
                        const double dist = std::hypot(px - fx, py - fy);
                        if (dist < f1) {
                            f2 = f1;
                            f1 = dist;
                        } else if (dist < f2) {
                            f2 = dist;
                        }
                    }
                const bool crack = f2 - f1 < 1.0;
                for (int k = 0; k < bpp; ++k)
                    d[x * bpp + k] = (crack && k < 3) ? RoundToByte(s[x * bpp + k] * keep) : s[x * bpp + k];
            }
        }
    });
    return true;
}

}  // namespace orv::kit
