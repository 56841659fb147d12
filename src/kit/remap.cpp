// The sampler. Bilinear and bicubic weights are in 1/256; a point whose taps all lie inside
// the picture skips the edge resolution.
#include "kit/remap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "kit/buffer.h"
#include "kit/executor.h"
#include "kit/resample_kernels.h"
#include "kit/simd/bilinear_row.h"
#include "kit/simd/kernel.h"

namespace orv::kit {

namespace {

// Coordinates are kept within this before they become integers: far outside any picture, and
// far inside what a 64-bit integer holds.
constexpr double kFar = 1e12;

// floor(v) of a point coordinate, without a call: within +-kFar the truncation of v is exact,
// and one less than it where v lies below.
inline long long FloorIndex(double v) {
    if (!(v == v)) return static_cast<long long>(-kFar);  // not a number: far outside
    v = std::clamp(v, -kFar, kFar);
    const auto t = static_cast<long long>(v);
    return static_cast<double>(t) > v ? t - 1 : t;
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

// The row kernel that blends four-byte taps, at the active level.
constexpr simd::Kernel<bilinear_row::RowFn> kBilinearRow({
    .scalar = &bilinear_row::BilinearRowScalar,
    .sse2 = ORV_SIMD_X86_BUILD(&bilinear_row::BilinearRowSse2),
    .avx2 = ORV_SIMD_X86_BUILD(&bilinear_row::BilinearRowAvx2),
});

// Held by value, and copied into each row's loop: the output bytes written there could
// otherwise alias the picture's fields, which would then be read again for every pixel.
template <int B>
struct Sampler {
    ImageView source;
    EdgeMode edge;
    std::uint8_t fill[4];
    const CubicTable& cubic = Cubic();

    const std::uint8_t* Tap(long long x, long long y) const {
        x = EdgeIndex(x, source.width, edge);
        y = EdgeIndex(y, source.height, edge);
        if (x < 0 || y < 0) return fill;
        return source.row(static_cast<int>(y)) + x * B;
    }

    void Nearest(PointF p, std::uint8_t* out) const { std::memcpy(out, Tap(FloorIndex(p.x), FloorIndex(p.y)), B); }

    // The four taps of a bilinear sample and its fractions.
    struct BilinearTaps {
        const std::uint8_t *a, *b, *c, *d;
        std::uint16_t fx, fy;
    };
    BilinearTaps TapsOf(PointF p) const {
        const double u = p.x - 0.5, v = p.y - 0.5;
        const long long i = FloorIndex(u), j = FloorIndex(v);
        BilinearTaps t;
        t.fx = static_cast<std::uint16_t>(Fraction256(u, i));
        t.fy = static_cast<std::uint16_t>(Fraction256(v, j));
        if (i >= 0 && j >= 0 && i + 1 < source.width && j + 1 < source.height) {
            t.a = source.row(static_cast<int>(j)) + i * B;
            t.b = t.a + B;
            t.c = t.a + source.rowBytes;
            t.d = t.c + B;
        } else {
            t.a = Tap(i, j);
            t.b = Tap(i + 1, j);
            t.c = Tap(i, j + 1);
            t.d = Tap(i + 1, j + 1);
        }
        return t;
    }

    void Bilinear(PointF p, std::uint8_t* out) const {
        const BilinearTaps t = TapsOf(p);
        for (int k = 0; k < B; ++k) out[k] = Bilerp(t.a[k], t.b[k], t.c[k], t.d[k], t.fx, t.fy);
    }

    // Four-byte pixels a row at a time: the taps of a run of points first, then one kernel
    // call blends them.
    void BilinearRow(const PointF* row, int count, std::uint8_t* out) const {
        static_assert(B == 4);
        constexpr int kRun = 256;
        const std::uint8_t *a[kRun], *b[kRun], *c[kRun], *d[kRun];
        std::uint16_t fx[kRun], fy[kRun];
        const bilinear_row::RowFn blend = kBilinearRow();
        for (int x0 = 0; x0 < count; x0 += kRun) {
            const int n = std::min(kRun, count - x0);
            for (int i = 0; i < n; ++i) {
                const BilinearTaps t = TapsOf(row[x0 + i]);
                a[i] = t.a, b[i] = t.b, c[i] = t.c, d[i] = t.d, fx[i] = t.fx, fy[i] = t.fy;
            }
            blend({a, b, c, d, fx, fy, n, out + std::ptrdiff_t{4} * x0});
        }
    }

    void Bicubic(PointF p, std::uint8_t* out) const {
        const double u = p.x - 0.5, v = p.y - 0.5;
        const long long i = FloorIndex(u), j = FloorIndex(v);
        const int* wx = cubic[static_cast<std::size_t>(Fraction256(u, i))].data();
        const int* wy = cubic[static_cast<std::size_t>(Fraction256(v, j))].data();
        const bool inside = i >= 1 && j >= 1 && i + 2 < source.width && j + 2 < source.height;
        int sum[B] = {};
        for (int r = 0; r < 4; ++r) {
            const std::uint8_t* line = inside ? source.row(static_cast<int>(j - 1 + r)) + (i - 1) * B : nullptr;
            const std::uint8_t* t0 = inside ? line : Tap(i - 1, j - 1 + r);
            const std::uint8_t* t1 = inside ? line + B : Tap(i, j - 1 + r);
            const std::uint8_t* t2 = inside ? line + 2 * B : Tap(i + 1, j - 1 + r);
            const std::uint8_t* t3 = inside ? line + 3 * B : Tap(i + 2, j - 1 + r);
            for (int k = 0; k < B; ++k) {
                // The row's sum in one expression: the same products, added in tap order.
                const int row = wx[0] * t0[k] + wx[1] * t1[k] + wx[2] * t2[k] + wx[3] * t3[k];
                sum[k] += wy[r] * row;
            }
        }
        for (int k = 0; k < B; ++k) out[k] = static_cast<std::uint8_t>(std::clamp((sum[k] + 32768) >> 16, 0, 255));
    }
};

template <int B>
void SampleRow(const Sampler<B>& shared, const PointF* row, int count, Sampling how, std::uint8_t* out) {
    const Sampler<B> sampler = shared;
    switch (how) {
    case Sampling::Nearest:
        for (int x = 0; x < count; ++x) sampler.Nearest(row[x], out + x * B);
        break;
    case Sampling::Bilinear:
        if constexpr (B == 4) {
            sampler.BilinearRow(row, count, out);
        } else {
            for (int x = 0; x < count; ++x) sampler.Bilinear(row[x], out + x * B);
        }
        break;
    case Sampling::Bicubic:
        for (int x = 0; x < count; ++x) sampler.Bicubic(row[x], out + x * B);
        break;
    }
}

// Rows are shared out over the executor: each row's points depend only on its own place.
template <int B>
void SampleRows(const ImageView& source, const ImageView& d, const RowMapping& mapping, Sampling how, EdgeMode edge,
                const std::uint8_t* fill) {
    const Sampler<B> sampler{source, edge, {fill[0], fill[1], fill[2], fill[3]}};
    ParallelFor(d.height, 8, [&](int begin, int end) {
        Buffer<PointF> points = Buffer<PointF>::Allocate(static_cast<std::size_t>(d.width));
        PointF* row = points.data();
        for (int y = begin; y < end; ++y) {
            for (int x = 0; x < d.width; ++x) row[x] = {x + 0.5, y + 0.5};
            mapping(row, d.width);
            SampleRow(sampler, row, d.width, how, d.row(y));
        }
    });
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
