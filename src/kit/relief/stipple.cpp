// Stipple: dots on white paper. On a grid of cells of side s, each cell holds, with
// probability (d / 100)(1 - Y / 255) (Y the luma of the cell's mean colour, so darker areas
// get more dots), one dot of radius s / 2 in that mean colour, its centre jittered within the
// cell. Cell (i, j) draws from its own stream of the seed, so the picture does not depend on
// the thread count. R, G, B; alpha copied.
#include <algorithm>
#include <vector>

#include "kit/executor.h"
#include "kit/grey.h"
#include "kit/picture_checks.h"
#include "kit/random_keys.h"
#include "kit/relief/relief.h"

namespace orv::kit {

namespace {

struct Dot {
    bool present = false;
    float x = 0, y = 0;
    std::uint8_t colour[3] = {};
};

}  // namespace

bool Stipple(const ImageView& source, const ImageView& destination, int density, int cell, std::uint64_t seed) {
    if (!UsablePair(source, destination)) return false;
    const float d = static_cast<float>(std::clamp(density, 0, 100)) / 100.0f;
    const int s = std::clamp(cell, 2, 10000);
    const int w = source.width, h = source.height, bpp = source.bytesPerPixel;
    const int columns = (w + s - 1) / s, rows = (h + s - 1) / s;
    const std::uint64_t key = CallKey(seed);
    std::vector<Dot> dots(static_cast<std::size_t>(columns) * rows);
    ParallelFor(rows, 1, [&](int begin, int end) {
        for (int j = begin; j < end; ++j)
            for (int i = 0; i < columns; ++i) {
                std::uint64_t total[3] = {0, 0, 0};
                const int x1 = std::min(w, (i + 1) * s), y1 = std::min(h, (j + 1) * s);
                for (int y = j * s; y < y1; ++y)
                    for (int x = i * s; x < x1; ++x)
                        for (int c = 0; c < 3; ++c) total[c] += source.row(y)[x * bpp + c];
                const std::uint64_t n = static_cast<std::uint64_t>(x1 - i * s) * (y1 - j * s);
                Dot& dot = dots[static_cast<std::size_t>(j) * columns + i];
                for (int c = 0; c < 3; ++c) dot.colour[c] = static_cast<std::uint8_t>((2 * total[c] + n) / (2 * n));
                CounterStream stream(key, static_cast<std::uint64_t>(j) * static_cast<std::uint64_t>(columns) + i);
                const float chance = d * (1.0f - GreyOf(dot.colour[0], dot.colour[1], dot.colour[2]) / 255.0f);
                dot.present = stream.UniformFloat() < chance;
                dot.x = (i + stream.UniformFloat()) * s;
                dot.y = (j + stream.UniformFloat()) * s;
            }
    });
    const float radius = s / 2.0f;
    ParallelFor(h, 8, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* src = source.row(y);
            std::uint8_t* out = destination.row(y);
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = out + x * bpp;
                p[0] = p[1] = p[2] = 255;
                if (bpp == 4) p[3] = src[x * 4 + 3];
                const float px = x + 0.5f, py = y + 0.5f;
                // A dot reaches at most one cell beyond its own.
                for (int j = std::max(0, y / s - 1); j <= std::min(rows - 1, y / s + 1); ++j)
                    for (int i = std::max(0, x / s - 1); i <= std::min(columns - 1, x / s + 1); ++i) {
                        const Dot& dot = dots[static_cast<std::size_t>(j) * columns + i];
                        const float dx = px - dot.x, dy = py - dot.y;
                        if (dot.present && dx * dx + dy * dy <= radius * radius)
                            std::copy(dot.colour, dot.colour + 3, p);
                    }
            }
        }
    });
    return true;
}

}  // namespace orv::kit
