// The transform list and its sampler. A list of whole-pixel shifts (the common pan) is done
// row by row from a column table; it gives exactly what the sampler would, since every
// sampler returns the pixel itself at a zero fraction.
#include "kit/transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "kit/buffer.h"
#include "kit/resample_kernels.h"

namespace orv::kit {

namespace {

// Coordinates are kept within this before they become integers: far outside any picture, and
// far inside what a 64-bit integer holds.
constexpr double kFar = 1e12;

long long FloorIndex(double v) {
    if (!(v == v)) return static_cast<long long>(-kFar);  // not a number: far outside
    return static_cast<long long>(std::floor(std::clamp(v, -kFar, kFar)));
}

// Column (or row) i of an n-pixel picture under the edge mode; -1 means the fill colour.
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

// The fraction of v above i = floor(v), in 1/256, rounded: 0..256.
int Fraction256(double v, long long i) {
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

template <int B>
struct Sampler {
    const ImageView& source;
    EdgeMode edge;
    std::uint8_t fill[4];
    const CubicTable* cubic;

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
        const std::uint8_t* a = Tap(i, j);
        const std::uint8_t* b = Tap(i + 1, j);
        const std::uint8_t* c = Tap(i, j + 1);
        const std::uint8_t* d = Tap(i + 1, j + 1);
        for (int k = 0; k < B; ++k) {
            const std::uint32_t top = a[k] * (256 - fx) + b[k] * fx;
            const std::uint32_t bottom = c[k] * (256 - fx) + d[k] * fx;
            out[k] = static_cast<std::uint8_t>((top * (256 - fy) + bottom * fy + 32768) >> 16);
        }
    }

    void Bicubic(PointF p, std::uint8_t* out) const {
        const double u = p.x - 0.5, v = p.y - 0.5;
        const long long i = FloorIndex(u), j = FloorIndex(v);
        const auto& wx = (*cubic)[static_cast<std::size_t>(Fraction256(u, i))];
        const auto& wy = (*cubic)[static_cast<std::size_t>(Fraction256(v, j))];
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
void ShiftRows(const ImageView& s, const ImageView& d, double dx, double dy, EdgeMode edge, const std::uint8_t* fill) {
    // Wrapping shifts reduce exactly to one period first, so that huge offsets stay exact.
    if (edge == EdgeMode::Wrap || edge == EdgeMode::Mirror) {
        const double k = edge == EdgeMode::Wrap ? 1 : 2;
        dx = std::fmod(dx, k * s.width);
        dy = std::fmod(dy, k * s.height);
    }
    const long long sx = static_cast<long long>(std::clamp(dx, -kFar, kFar));
    const long long sy = static_cast<long long>(std::clamp(dy, -kFar, kFar));
    Buffer<long long> columns = Buffer<long long>::Allocate(static_cast<std::size_t>(d.width));
    for (int x = 0; x < d.width; ++x) columns[static_cast<std::size_t>(x)] = EdgeIndex(x - sx, s.width, edge);
    for (int y = 0; y < d.height; ++y) {
        const long long row = EdgeIndex(y - sy, s.height, edge);
        std::uint8_t* out = d.row(y);
        const std::uint8_t* in = row < 0 ? nullptr : s.row(static_cast<int>(row));
        for (int x = 0; x < d.width; ++x, out += B) {
            const long long c = columns[static_cast<std::size_t>(x)];
            std::memcpy(out, (in == nullptr || c < 0) ? fill : in + c * B, B);
        }
    }
}

template <int B>
void SampleAll(const ImageView& s, const ImageView& d, const Sampler<B>& sampler, Sampling how,
               const std::vector<std::pair<SourceMapping, PointF>>& steps) {
    for (int y = 0; y < d.height; ++y) {
        std::uint8_t* out = d.row(y);
        for (int x = 0; x < d.width; ++x, out += B) {
            PointF p{x + 0.5, y + 0.5};
            for (const auto& [mapping, shift] : steps) {
                if (mapping)
                    p = mapping(p);
                else
                    p = {p.x - shift.x, p.y - shift.y};
            }
            switch (how) {
            case Sampling::Nearest: sampler.Nearest(p, out); break;
            case Sampling::Bilinear: sampler.Bilinear(p, out); break;
            case Sampling::Bicubic: sampler.Bicubic(p, out); break;
            }
        }
    }
    (void)s;
}

}  // namespace

void TransformList::Clear() {
    steps_.clear();
    width_ = height_ = 0;
    edge_ = EdgeMode::Fill;
}

bool TransformList::Fits(int width, int height) const {
    if (width <= 0 || height <= 0) return false;
    return steps_.empty() || (width == width_ && height == height_);
}

bool TransformList::AddOffset(int width, int height, double dx, double dy, int edgeMode) {
    if (!Fits(width, height) || !std::isfinite(dx) || !std::isfinite(dy)) return false;
    if (edgeMode < 0 || edgeMode >= kEdgeModeCount) return false;
    steps_.push_back({SourceMapping{}, dx, dy});
    width_ = width;
    height_ = height;
    edge_ = static_cast<EdgeMode>(edgeMode);
    return true;
}

bool TransformList::AddMapping(int width, int height, SourceMapping mapping) {
    if (!Fits(width, height) || !mapping) return false;
    steps_.push_back({std::move(mapping), 0, 0});
    width_ = width;
    height_ = height;
    return true;
}

bool TransformList::Process(const ImageView& source, const ImageView& destination, int sampling,
                            std::uint32_t fillColour) const {
    if (source.empty() || destination.empty() || source.bytesPerPixel != destination.bytesPerPixel) return false;
    const int bpp = source.bytesPerPixel;
    if (bpp != 1 && bpp != 3 && bpp != 4) return false;
    if (sampling < 0 || sampling >= kSamplingCount) return false;
    if (!steps_.empty() && (source.width != width_ || source.height != height_)) return false;

    std::uint8_t fill[4];
    for (int k = 0; k < 4; ++k) fill[k] = static_cast<std::uint8_t>(fillColour >> (8 * k));

    bool shiftsOnly = true;
    double dx = 0, dy = 0;
    for (const Step& st : steps_) {
        if (st.mapping) shiftsOnly = false;
        dx += st.dx;
        dy += st.dy;
    }
    if (shiftsOnly && dx == std::floor(dx) && dy == std::floor(dy)) {
        switch (bpp) {
        case 1: ShiftRows<1>(source, destination, dx, dy, edge_, fill); break;
        case 3: ShiftRows<3>(source, destination, dx, dy, edge_, fill); break;
        default: ShiftRows<4>(source, destination, dx, dy, edge_, fill); break;
        }
        return true;
    }

    const CubicTable cubic = MakeCubicTable();
    std::vector<std::pair<SourceMapping, PointF>> steps;
    steps.reserve(steps_.size());
    for (const Step& st : steps_) steps.emplace_back(st.mapping, PointF{st.dx, st.dy});
    const auto how = static_cast<Sampling>(sampling);
    switch (bpp) {
    case 1:
        SampleAll<1>(source, destination, Sampler<1>{source, edge_, {fill[0], fill[1], fill[2], fill[3]}, &cubic}, how,
                     steps);
        break;
    case 3:
        SampleAll<3>(source, destination, Sampler<3>{source, edge_, {fill[0], fill[1], fill[2], fill[3]}, &cubic}, how,
                     steps);
        break;
    default:
        SampleAll<4>(source, destination, Sampler<4>{source, edge_, {fill[0], fill[1], fill[2], fill[3]}, &cubic}, how,
                     steps);
        break;
    }
    return true;
}

}  // namespace orv::kit
