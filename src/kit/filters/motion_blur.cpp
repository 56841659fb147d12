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
//
// A linear path has the same offsets from every pixel, so its bilinear samples add up to one
// small kernel of weighted pixel offsets, applied a whole row at a time in the SIMD layer
// (motion_row_loops.h); the spin and zoom paths change from pixel to pixel and are sampled one
// by one.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "kit/executor.h"
#include "kit/filters/filters.h"
#include "kit/filters/motion_row_kernels.h"
#include "kit/filters/window_sums.h"
#include "kit/picture_checks.h"
#include "kit/simd/kernel.h"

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

constexpr simd::Kernel<motion_rows::RowFn> kMotionRow({
    .scalar = &motion_rows::MotionRowScalar,
    .avx2 = ORV_SIMD_X86_BUILD(&motion_rows::MotionRowAvx2),
});

struct Tap {
    int dx, dy;
    float weight;
};

// The kernel of the linear path: each sample's four bilinear taps, merged by offset, in the
// order of first appearance.
std::vector<Tap> LinearKernel(float length, float dirX, float dirY) {
    const int n = SamplesFor(length);
    std::vector<Tap> taps;
    auto add = [&](int dx, int dy, float weight) {
        if (weight == 0.0f) return;
        for (Tap& t : taps)
            if (t.dx == dx && t.dy == dy) {
                t.weight += weight;
                return;
            }
        taps.push_back({dx, dy, weight});
    };
    for (int k = 0; k < n; ++k) {
        const float t = n == 1 ? 0.0f : (static_cast<float>(k) / (n - 1) - 0.5f) * length;
        const float ox = t * dirX, oy = t * dirY;
        const float fx = std::floor(ox), fy = std::floor(oy);
        const float tx = ox - fx, ty = oy - fy;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        add(ix, iy, (1 - tx) * (1 - ty) / n);
        add(ix + 1, iy, tx * (1 - ty) / n);
        add(ix, iy + 1, (1 - tx) * ty / n);
        add(ix + 1, iy + 1, tx * ty / n);
    }
    return taps;
}

void LinearBlur(const ImageView& source, const ImageView& destination, float length, float dirX, float dirY, float q) {
    const std::vector<Tap> taps = LinearKernel(length, dirX, dirY);
    int reach = 0;
    for (const Tap& t : taps) reach = std::max(reach, std::abs(t.dx));
    const int w = source.width, h = source.height, bpp = source.bytesPerPixel;
    const std::size_t rowValues = static_cast<std::size_t>(w) * bpp;
    const std::size_t paddedValues = (static_cast<std::size_t>(w) + 2 * reach) * bpp;
    std::vector<float> weights;
    std::vector<int> rowOffsets;  // the taps' distinct row offsets
    for (const Tap& t : taps) {
        weights.push_back(t.weight);
        if (std::find(rowOffsets.begin(), rowOffsets.end(), t.dy) == rowOffsets.end()) rowOffsets.push_back(t.dy);
    }
    const motion_rows::RowFn row = kMotionRow();
    ParallelFor(h, 8, [&](int begin, int end) {
        // One padded float line per source row the taps reach, and the row's own values.
        std::vector<float> lines(paddedValues * rowOffsets.size()), own(rowValues);
        std::vector<int> lineRows;
        std::vector<const float*> tapStarts(taps.size());
        for (int y = begin; y < end; ++y) {
            lineRows.clear();
            for (std::size_t k = 0; k < taps.size(); ++k) {
                const int sy = ClampIndex(y + taps[k].dy, h);
                std::size_t line = 0;
                while (line < lineRows.size() && lineRows[line] != sy) ++line;
                float* padded = lines.data() + line * paddedValues;
                if (line == lineRows.size()) {
                    lineRows.push_back(sy);
                    const std::uint8_t* s = source.row(sy);
                    float* r = padded + static_cast<std::size_t>(reach) * bpp;
                    for (std::size_t i = 0; i < rowValues; ++i) r[i] = s[i];
                    for (int x = 1; x <= reach; ++x)
                        for (int c = 0; c < bpp; ++c) {
                            r[-x * bpp + c] = r[c];
                            r[rowValues + static_cast<std::size_t>(x - 1) * bpp + c] = r[rowValues - bpp + c];
                        }
                }
                tapStarts[k] = padded + static_cast<std::ptrdiff_t>(reach + taps[k].dx) * bpp;
            }
            const std::uint8_t* s = source.row(y);
            for (std::size_t i = 0; i < rowValues; ++i) own[i] = s[i];
            row({.taps = tapStarts.data(),
                 .weights = weights.data(),
                 .tapCount = static_cast<int>(taps.size()),
                 .values = rowValues,
                 .source = own.data(),
                 .mix = q,
                 .out = destination.row(y)});
        }
    });
}

}  // namespace

bool MotionBlur(const ImageView& source, const ImageView& destination, double angle, double length, int mix, int kind) {
    if (!UsablePair(source, destination) || !Finite(angle) || !Finite(length)) return false;
    if (kind < 0 || kind > 2) return false;
    const float d = static_cast<float>(std::clamp(length, 0.0, 20.0));
    const float q = static_cast<float>(std::clamp(mix, 0, 100)) / 100.0f;
    const float radians = static_cast<float>(angle * std::numbers::pi / 180.0);
    const float dirX = std::cos(radians), dirY = -std::sin(radians);  // y grows downwards
    const float cx = source.width * 0.5f, cy = source.height * 0.5f;
    if (kind == 0) {
        LinearBlur(source, destination, d, dirX, dirY, q);
        return true;
    }
    const int bpp = source.bytesPerPixel;
    ParallelFor(source.height, 8, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* s = source.row(y);
            std::uint8_t* o = destination.row(y);
            for (int x = 0; x < source.width; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                float acc[4] = {0, 0, 0, 0};
                int n = 1;
                if (kind == 1) {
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
