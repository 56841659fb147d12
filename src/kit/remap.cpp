// The sampler. Bilinear and bicubic weights are in 1/256; a point whose taps all lie inside
// the picture skips the edge resolution.
#include "kit/remap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "kit/buffer.h"
#include "kit/resample_kernels.h"

namespace orv::kit {

namespace {

// Coordinates are kept within this before they become integers: far outside any picture, and
// far inside what a 64-bit integer holds.
constexpr double kFar = 1e12;

inline long long FloorIndex(double v) {
    if (!(v == v)) return static_cast<long long>(-kFar);  // not a number: far outside
    return static_cast<long long>(std::floor(std::clamp(v, -kFar, kFar)));
}

// The fraction of v above i = floor(v), in 1/256, rounded: 0..256.
inline int Fraction256(double v, long long i) {
    const double f = v - static_cast<double>(i);
    if (!(f > 0)) return 0;
    return std::min(256, static_cast<int>(f * 256 + 0.5));
}

// Catmull-Rom weights for the taps at -1, 0, 1, 2 around a fraction of k/256, in 1/256,
// rounded so that each row sums to exactly 256.
using CubicTable = std::array<std::array<int, 4>, 257>;

CubicTable MakeCubicTable() {
    CubicTable t{};
    for (int k = 0; k <= 256; ++k) {
        const double f = k / 256.0;
        const double ideal[4] = {CubicBC(1 + f, 0, 0.5), CubicBC(f, 0, 0.5), CubicBC(1 - f, 0, 0.5),
                                 CubicBC(2 - f, 0, 0.5)};
        double running = 0;
        long long before = 0;
        for (int j = 0; j < 4; ++j) {
            running += ideal[j];
            const long long now = j == 3 ? 256 : std::llround(running * 256);
            t[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] = static_cast<int>(now - before);
            before = now;
        }
    }
    return t;
}

const CubicTable& Cubic() {
    static const CubicTable table = MakeCubicTable();
    return table;
}

// The bilinear blend of four taps with fractions in 1/256.
inline std::uint8_t Bilerp(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t fx,
                           std::uint32_t fy) {
    const std::uint32_t top = a * (256 - fx) + b * fx;
    const std::uint32_t bottom = c * (256 - fx) + d * fx;
    return static_cast<std::uint8_t>((top * (256 - fy) + bottom * fy + 32768) >> 16);
}

template <int B>
struct Sampler {
    const ImageView& source;
    EdgeMode edge;
    std::uint8_t fill[4];

    const std::uint8_t* Tap(long long x, long long y) const {
        x = EdgeIndex(x, source.width, edge);
        y = EdgeIndex(y, source.height, edge);
        if (x < 0 || y < 0) return fill;
        return source.row(static_cast<int>(y)) + x * B;
    }

    void Nearest(PointF p, std::uint8_t* out) const { std::memcpy(out, Tap(FloorIndex(p.x), FloorIndex(p.y)), B); }

    void Bilinear(PointF p, std::uint8_t* out) const {
        const double u = p.x - 0.5, v = p.y - 0.5;
        const long long i = FloorIndex(u), j = FloorIndex(v);
        const std::uint32_t fx = static_cast<std::uint32_t>(Fraction256(u, i));
        const std::uint32_t fy = static_cast<std::uint32_t>(Fraction256(v, j));
        const std::uint8_t *a, *b, *c, *d;
        if (i >= 0 && j >= 0 && i + 1 < source.width && j + 1 < source.height) {
            a = source.row(static_cast<int>(j)) + i * B;
            b = a + B;
            c = a + source.rowBytes;
            d = c + B;
        } else {
            a = Tap(i, j);
            b = Tap(i + 1, j);
            c = Tap(i, j + 1);
            d = Tap(i + 1, j + 1);
        }
        for (int k = 0; k < B; ++k) out[k] = Bilerp(a[k], b[k], c[k], d[k], fx, fy);
    }

    void Bicubic(PointF p, std::uint8_t* out) const {
        const double u = p.x - 0.5, v = p.y - 0.5;
        const long long i = FloorIndex(u), j = FloorIndex(v);
        const auto& wx = Cubic()[static_cast<std::size_t>(Fraction256(u, i))];
        const auto& wy = Cubic()[static_cast<std::size_t>(Fraction256(v, j))];
        int sum[B] = {};
        for (int r = 0; r < 4; ++r) {
            int row[B] = {};
            for (int q = 0; q < 4; ++q) {
                const std::uint8_t* t = Tap(i - 1 + q, j - 1 + r);
                for (int k = 0; k < B; ++k) row[k] += wx[static_cast<std::size_t>(q)] * t[k];
            }
            for (int k = 0; k < B; ++k) sum[k] += wy[static_cast<std::size_t>(r)] * row[k];
        }
        for (int k = 0; k < B; ++k) out[k] = static_cast<std::uint8_t>(std::clamp((sum[k] + 32768) >> 16, 0, 255));
    }
};

template <int B>
void SampleRow(const Sampler<B>& sampler, const PointF* row, int count, Sampling how, std::uint8_t* out) {
    switch (how) {
    case Sampling::Nearest:
        for (int x = 0; x < count; ++x) sampler.Nearest(row[x], out + x * B);
        break;
    case Sampling::Bilinear:
        for (int x = 0; x < count; ++x) sampler.Bilinear(row[x], out + x * B);
        break;
    case Sampling::Bicubic:
        for (int x = 0; x < count; ++x) sampler.Bicubic(row[x], out + x * B);
        break;
    }
}

template <int B>
void SampleRows(const ImageView& source, const ImageView& d, const RowMapping& mapping, Sampling how, EdgeMode edge,
                const std::uint8_t* fill) {
    const Sampler<B> sampler{source, edge, {fill[0], fill[1], fill[2], fill[3]}};
    Buffer<PointF> points = Buffer<PointF>::Allocate(static_cast<std::size_t>(d.width));
    PointF* row = points.data();
    for (int y = 0; y < d.height; ++y) {
        for (int x = 0; x < d.width; ++x) row[x] = {x + 0.5, y + 0.5};
        mapping(row, d.width);
        SampleRow(sampler, row, d.width, how, d.row(y));
    }
}

}  // namespace

long long EdgeIndex(long long i, long long n, EdgeMode e) {
    if (i >= 0 && i < n) return i;
    switch (e) {
    case EdgeMode::Fill: return -1;
    case EdgeMode::Clamp: return i < 0 ? 0 : n - 1;
    case EdgeMode::Wrap: {
        const long long m = i % n;
        return m < 0 ? m + n : m;
    }
    case EdgeMode::Mirror: {
        const long long period = 2 * n;
        long long m = i % period;
        if (m < 0) m += period;
        return m < n ? m : period - 1 - m;
    }
    }
    return -1;
}

bool SamplePoints(const ImageView& source, const PointF* points, int count, int sampling, EdgeMode edge,
                  std::uint32_t fillColour, std::uint8_t* out) {
    if (source.empty() || count < 0 || sampling < 0 || sampling >= kSamplingCount) return false;
    std::uint8_t fill[4];
    for (int k = 0; k < 4; ++k) fill[k] = static_cast<std::uint8_t>(fillColour >> (8 * k));
    const auto how = static_cast<Sampling>(sampling);
    switch (source.bytesPerPixel) {
    case 1:
        SampleRow(Sampler<1>{source, edge, {fill[0], fill[1], fill[2], fill[3]}}, points, count, how, out);
        return true;
    case 3:
        SampleRow(Sampler<3>{source, edge, {fill[0], fill[1], fill[2], fill[3]}}, points, count, how, out);
        return true;
    case 4:
        SampleRow(Sampler<4>{source, edge, {fill[0], fill[1], fill[2], fill[3]}}, points, count, how, out);
        return true;
    default: return false;
    }
}

bool Remap(const ImageView& source, const ImageView& destination, const RowMapping& mapping, int sampling,
           EdgeMode edge, std::uint32_t fillColour) {
    if (source.empty() || destination.empty() || source.bytesPerPixel != destination.bytesPerPixel) return false;
    if (sampling < 0 || sampling >= kSamplingCount || !mapping) return false;
    std::uint8_t fill[4];
    for (int k = 0; k < 4; ++k) fill[k] = static_cast<std::uint8_t>(fillColour >> (8 * k));
    const auto how = static_cast<Sampling>(sampling);
    switch (source.bytesPerPixel) {
    case 1: SampleRows<1>(source, destination, mapping, how, edge, fill); return true;
    case 3: SampleRows<3>(source, destination, mapping, how, edge, fill); return true;
    case 4: SampleRows<4>(source, destination, mapping, how, edge, fill); return true;
    default: return false;
    }
}

}  // namespace orv::kit
