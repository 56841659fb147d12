// Distortions that cut the picture into strips or blocks.
//
//   17 "Divider"  n vertical strips (value 3) of the picture's width shared out evenly;
//                 every odd strip (the second, fourth ...) moves down by s % of H (value 4,
//                 whole pixels, cut toward zero), wrapping round. Whole pixels are moved.
//   18 "Carpet"   the top-left a x b tile (values 3, 4, pixels) repeated over the picture with
//                 every other copy mirrored: pixel (x, y) takes (fold(x mod 2a, a), fold(y mod
//                 2b, b)), fold(i, a) = i below a, else 2a - 1 - i. Whole pixels; a tile
//                 larger than the picture repeats its edge pixels.
//   22 "Voxel"    blocks of s x s pixels from the top-left corner (value 3; partial blocks at
//                 the right and bottom): every pixel takes its block's centre pixel.
//   39 "Glass"    glass blocks of side b / 10 px (value 4, at least 1 px): inside each block,
//                 p samples p - D (u, v), (u, v) the position in the block from -1 to 1 each
//                 way, D the block's strength, uniform in 0..delta px (value 5) from the seed
//                 (value 3): every block shows its middle magnified. Bilinear, clamped.
#include <algorithm>
#include <cmath>

#include "script/effects/distort.h"
#include "script/effects/effects.h"

namespace orv::script {

namespace {

constexpr int Fold(long long i, long long a) { return static_cast<int>(i < a ? i : 2 * a - 1 - i); }

kit::PointF Centre(int x, int y) { return {x + 0.5, y + 0.5}; }

}  // namespace

bool Divider(const kit::ImageView& picture, const EffectValues& v) {
    const long long n = v[3], w = picture.width;
    const double shift = static_cast<int>(v[4] / 100.0 * picture.height);
    return Distort(
        picture,
        [=](kit::PointF* points, int count) {
            for (int x = 0; x < count; ++x) {
                const long long strip = x * n / w;
                if (strip % 2 == 1) points[x].y -= shift;
            }
        },
        kit::Sampling::Nearest, kit::EdgeMode::Wrap);
}

bool Carpet(const kit::ImageView& picture, const EffectValues& v) {
    const long long a = v[3], b = v[4];
    return Distort(picture, kit::Pointwise([=](kit::PointF p) {
                       const auto x = static_cast<long long>(p.x), y = static_cast<long long>(p.y);
                       return Centre(Fold(x % (2 * a), a), Fold(y % (2 * b), b));
                   }),
                   kit::Sampling::Nearest);
}

bool Voxel(const kit::ImageView& picture, const EffectValues& v) {
    const int s = v[3], w = picture.width, h = picture.height;
    // The centre pixel of the block (clipped to the picture) that holds index i.
    auto middle = [s](int i, int n) {
        const int start = i / s * s;
        return start + std::min(s, n - start) / 2;
    };
    return Distort(picture, kit::Pointwise([=](kit::PointF p) {
                       return Centre(middle(static_cast<int>(p.x), w), middle(static_cast<int>(p.y), h));
                   }),
                   kit::Sampling::Nearest);
}

bool Glass(const kit::ImageView& picture, const EffectValues& v) {
    const double side = std::max(1.0, v[4] / 10.0), delta = v[5];
    const std::uint64_t key = SeedKey(v[3], 39);
    return Distort(picture, kit::Pointwise([=](kit::PointF p) {
                       const double bx = std::floor(p.x / side), by = std::floor(p.y / side);
                       const double u = (p.x - (bx + 0.5) * side) / (side / 2);
                       const double w = (p.y - (by + 0.5) * side) / (side / 2);
                       const double d = delta *
                           kit::LatticeUniform(key, static_cast<std::int64_t>(bx), static_cast<std::int64_t>(by));
                       return kit::PointF{p.x - d * u, p.y - d * w};
                   }),
                   kit::Sampling::Bilinear);
}

}  // namespace orv::script
