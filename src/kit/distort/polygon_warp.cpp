// The polygon warp. The mapping from target to source is solved directly from the eight
// corner equations (Gaussian elimination, double precision). A pixel is whole when its four
// corners map into the source area; only pixels on the edge count their 32 points.
#include "kit/distort/polygon_warp.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "kit/buffer.h"
#include "kit/remap.h"

namespace orv::kit {

namespace {

// x' = (m0 x + m1 y + m2) / w, y' = (m3 x + m4 y + m5) / w, w = m6 x + m7 y + 1.
struct Homography {
    std::array<double, 8> m{};

    // The mapped point, or false for a point on the horizon.
    bool Map(double x, double y, PointF& out) const {
        const double w = m[6] * x + m[7] * y + 1;
        if (!(std::fabs(w) > 1e-12)) return false;
        out = {(m[0] * x + m[1] * y + m[2]) / w, (m[3] * x + m[4] * y + m[5]) / w};
        return std::isfinite(out.x) && std::isfinite(out.y);
    }
};

// The homography taking each `from` point to its `to` point, or none when the points allow
// no perspective mapping.
std::optional<Homography> Solve(const std::array<PointF, 4>& from, const std::array<PointF, 4>& to) {
    double a[8][9] = {};
    for (int i = 0; i < 4; ++i) {
        const double x = from[static_cast<std::size_t>(i)].x, y = from[static_cast<std::size_t>(i)].y;
        const double u = to[static_cast<std::size_t>(i)].x, v = to[static_cast<std::size_t>(i)].y;
        double* r = a[2 * i];
        r[0] = x, r[1] = y, r[2] = 1, r[6] = -u * x, r[7] = -u * y, r[8] = u;
        r = a[2 * i + 1];
        r[3] = x, r[4] = y, r[5] = 1, r[6] = -v * x, r[7] = -v * y, r[8] = v;
    }
    for (int c = 0; c < 8; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 8; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        if (!(std::fabs(a[pivot][c]) > 1e-9)) return std::nullopt;
        if (pivot != c)
            for (int k = 0; k < 9; ++k) std::swap(a[c][k], a[pivot][k]);
        for (int r = 0; r < 8; ++r) {
            if (r == c) continue;
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < 9; ++k) a[r][k] -= f * a[c][k];
        }
    }
    Homography h;
    for (int i = 0; i < 8; ++i) h.m[static_cast<std::size_t>(i)] = a[i][8] / a[i][i];
    for (double v : h.m)
        if (!std::isfinite(v)) return std::nullopt;
    return h;
}

struct SourceArea {
    double width, height;
    bool Holds(PointF p) const { return p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height; }
};

bool Inside(const Homography& back, const SourceArea& area, double x, double y, PointF& at) {
    return back.Map(x, y, at) && area.Holds(at);
}

// Of the 32 points spread over pixel (x, y), how many map into the source area.
int Coverage(const Homography& back, const SourceArea& area, int x, int y) {
    int n = 0;
    PointF at;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 8; ++i) n += Inside(back, area, x + (i + 0.5) / 8, y + (j + 0.5) / 4, at) ? 1 : 0;
    return n;
}

}  // namespace

bool PolygonWarp(const ImageView& source, const ImageView& destination, const std::array<PointI, 4>& sourceCorners,
                 const std::array<PointI, 4>& targetCorners, int antialias, int sampling) {
    if (source.empty() || destination.empty() || source.bytesPerPixel != destination.bytesPerPixel) return false;
    const int bpp = source.bytesPerPixel;
    if ((bpp != 1 && bpp != 3 && bpp != 4) || sampling < 0 || sampling >= kSamplingCount) return false;
    std::array<PointF, 4> from{}, to{};
    for (std::size_t k = 0; k < 4; ++k) {
        to[k] = {sourceCorners[k].x + 0.5, sourceCorners[k].y + 0.5};
        from[k] = {targetCorners[k].x + 0.5, targetCorners[k].y + 0.5};
    }
    const std::optional<Homography> back = Solve(from, to);
    if (!back) return true;  // a quadrilateral with no area: nothing to draw
    const SourceArea area{static_cast<double>(source.width), static_cast<double>(source.height)};
    const int w = destination.width;
    Buffer<PointF> points = Buffer<PointF>::Allocate(static_cast<std::size_t>(w));
    Buffer<std::uint8_t> inside = Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(w));
    Buffer<std::uint8_t> sampled = Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(w) * bpp);
    // Whether each pixel corner of the row's top and bottom edges maps into the source area.
    Buffer<std::uint8_t> top = Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(w) + 1);
    Buffer<std::uint8_t> bottom = Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(w) + 1);
    PointF at;
    for (int x = 0; x <= w; ++x) top[static_cast<std::size_t>(x)] = Inside(*back, area, x, 0, at) ? 1 : 0;
    for (int y = 0; y < destination.height; ++y) {
        for (int x = 0; x <= w; ++x) bottom[static_cast<std::size_t>(x)] = Inside(*back, area, x, y + 1, at) ? 1 : 0;
        for (int x = 0; x < w; ++x) {
            const bool in = Inside(*back, area, x + 0.5, y + 0.5, at);
            inside[static_cast<std::size_t>(x)] = in ? 1 : 0;
            points[static_cast<std::size_t>(x)] = in ? at : PointF{0.5, 0.5};
        }
        SamplePoints(source, points.data(), w, sampling, EdgeMode::Clamp, 0, sampled.data());
        std::uint8_t* out = destination.row(y);
        for (int x = 0; x < w; ++x) {
            if (!inside[static_cast<std::size_t>(x)]) continue;
            std::uint8_t* px = out + static_cast<std::ptrdiff_t>(x) * bpp;
            std::memcpy(px, sampled.data() + static_cast<std::ptrdiff_t>(x) * bpp, static_cast<std::size_t>(bpp));
            const std::size_t ux = static_cast<std::size_t>(x);
            const bool whole = top[ux] && top[ux + 1] && bottom[ux] && bottom[ux + 1];
            if (antialias != 0 && bpp == 4 && !whole) {
                const int n = Coverage(*back, area, x, y);
                px[3] = static_cast<std::uint8_t>((px[3] * n + 16) / 32);
            }
        }
        std::swap(top, bottom);
    }
    return true;
}

}  // namespace orv::kit
