// Edge and relief filters; all keep alpha and read outside the picture as the nearest edge
// pixel.
//
//   19 "Edge"     per channel the Sobel magnitude sqrt(gx^2 + gy^2) of the raw 3 x 3 sums
//                 times g / 64 (value 3; 64 is x1); a result below t % of 255 (value 5)
//                 becomes 0; then mixed with the source: out = src + m % (edge - src)
//                 (value 4).
//   27 "Bump"     the picture shaded by its own luma Y as a relief lit from the upper left
//                 (azimuth 135, elevation 45 degrees; the shade of kit/relief/relief_shade.h
//                 with depth d, value 4); out = colour x shade x i / 256 (value 3) + beta %
//                 of 255 (value 5).
//   23 "Emboss2"  the same relief as grey: E = 255 x shade with depth (value 3), azimuth
//                 (value 4) and elevation (value 5) in degrees; out = E + m % (src - E)
//                 (value 7), so m = 0 is the pure grey relief.
#include <algorithm>
#include <cmath>

#include "kit/executor.h"
#include "kit/relief/relief_shade.h"
#include "script/effects/effects.h"
#include "script/effects/pixels.h"

namespace orv::script {

namespace {

// Raw Sobel sums at (x, y) of a plane read through `at(x, y)`, x to the right and y up.
template <class At>
void Sobel(At at, int x, int y, int w, int h, int& gx, int& gy) {
    const int l = std::max(0, x - 1), r = std::min(w - 1, x + 1);
    const int u = std::max(0, y - 1), d = std::min(h - 1, y + 1);
    gx = (at(r, u) + 2 * at(r, y) + at(r, d)) - (at(l, u) + 2 * at(l, y) + at(l, d));
    gy = (at(l, u) + 2 * at(x, u) + at(r, u)) - (at(l, d) + 2 * at(x, d) + at(r, d));
}

// The luma plane of the picture.
kit::Buffer<std::uint8_t> LumaPlane(const kit::ImageView& picture, kit::ImageView& view) {
    auto y = kit::Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(picture.width) * picture.height);
    view = {y.data(), picture.width, picture.height, 1, picture.width};
    for (int j = 0; j < picture.height; ++j)
        for (int i = 0; i < picture.width; ++i)
            view.row(j)[i] = static_cast<std::uint8_t>(Luma(picture.row(j) + i * 4));
    return y;
}

// Calls f(pixel, shade) for every pixel of a relief of the picture's own luma.
template <class F>
void Relief(const kit::ImageView& picture, const kit::ReliefShade& relief, F f) {
    kit::ImageView luma;
    const kit::Buffer<std::uint8_t> plane = LumaPlane(picture, luma);
    kit::ParallelFor(picture.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = picture.row(y);
            kit::ShadeRow(luma, y, relief, [&](int x, double shade) { f(row + x * 4, shade); });
        }
    });
}

}  // namespace

bool Edge(const kit::ImageView& picture, const EffectValues& v) {
    const double gain = v[3] / 64.0, mix = v[4] / 100.0, floor = v[5] / 100.0 * 255;
    const PictureCopy source(picture);
    const int w = picture.width, h = picture.height;
    kit::ParallelFor(h, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* row = picture.row(y);
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    auto at = [&](int i, int j) { return static_cast<int>(source.view.row(j)[i * 4 + c]); };
                    int gx, gy;
                    Sobel(at, x, y, w, h, gx, gy);
                    double e = std::min(255.0, std::sqrt(static_cast<double>(gx * gx + gy * gy)) * gain);
                    if (e < floor) e = 0;
                    const int src = source.view.row(y)[x * 4 + c];
                    row[x * 4 + c] = RoundToByte(src + mix * (e - src));
                }
        }
    });
    return true;
}

bool Bump(const kit::ImageView& picture, const EffectValues& v) {
    const double intensity = v[3] / 256.0, lift = v[5] / 100.0 * 255;
    Relief(picture, kit::ReliefShade(Radians(135), Radians(45), v[4]), [&](std::uint8_t* px, double shade) {
        for (int c = 0; c < 3; ++c) px[c] = RoundToByte(px[c] * shade * intensity + lift);
    });
    return true;
}

bool Emboss2(const kit::ImageView& picture, const EffectValues& v) {
    const double mix = v[7] / 100.0;
    Relief(picture, kit::ReliefShade(Radians(v[4]), Radians(v[5]), v[3]), [&](std::uint8_t* px, double shade) {
        const double e = 255 * shade;
        for (int c = 0; c < 3; ++c) px[c] = RoundToByte(e + mix * (px[c] - e));
    });
    return true;
}

}  // namespace orv::script
