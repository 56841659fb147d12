// The separable resampler: weight tables per axis, a pass across each source row into a
// cache of intermediate rows, and a pass down that combines those rows into output rows.
//
// Arithmetic: weights are integers in 1/16384 that sum to exactly 16384 for every output
// pixel. 8-bit samples go across into 16-bit intermediates with 6 fraction bits, 16-bit
// samples into 32-bit intermediates with 8; the pass down rounds to nearest and clamps. A
// constant row times weights that sum to one is that constant shifted, so constants survive
// both passes exactly. Every product and sum fits its accumulator (see the bounds below).
#include "kit/resample.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kit/buffer.h"
#include "kit/resample_kernels.h"
#include "kit/resample_rows.h"

namespace orv::kit {

namespace {

using resample_detail::AxisTaps;
using resample_detail::kWeightOne;

// Cumulative rounding: weight k is round(S_k) - round(S_{k-1}) of the running sums, so every
// weight is within one of its ideal value and the weights sum to exactly kWeightOne.
void QuantiseRun(const double* ideal, int n, std::int16_t* out) {
    double sum = 0;
    for (int k = 0; k < n; ++k) sum += ideal[k];
    double running = 0;
    long long before = 0;
    for (int k = 0; k < n; ++k) {
        running += ideal[k];
        const long long now = k == n - 1 ? kWeightOne : std::llround(running / sum * kWeightOne);
        out[k] = static_cast<std::int16_t>(std::clamp(now - before, -32768LL, 32767LL));
        before = now;
    }
}

// Drops zero weights at both ends of output i's run.
void Trim(AxisTaps& t, int i) {
    std::int16_t* w = t.WeightsOf(i);
    int n = t.count[i];
    int lead = 0;
    while (lead < n - 1 && w[lead] == 0) ++lead;
    while (n - 1 > lead && w[n - 1] == 0) --n;
    if (lead > 0) std::memmove(w, w + lead, static_cast<std::size_t>(n - lead) * sizeof *w);
    for (int k = n - lead; k < t.stride; ++k) w[k] = 0;
    t.first[i] += lead;
    t.count[i] = n - lead;
}

// Area average: output pixel i covers [i * in, (i + 1) * in) and source pixel j covers
// [j * out, (j + 1) * out), in units of 1/out source pixels; the weights are the overlaps.
AxisTaps AreaTaps(int in, int out) {
    AxisTaps t;
    const long long maxSpan = (static_cast<long long>(in) + out - 1) / out + 1;
    t.Allocate(out, static_cast<int>(std::min<long long>(maxSpan, in)));
    for (int i = 0; i < out; ++i) {
        const long long lo = static_cast<long long>(i) * in, hi = lo + in;
        const long long j0 = lo / out, j1 = (hi - 1) / out;
        std::int16_t* w = t.WeightsOf(i);
        long long covered = 0, before = 0;
        for (long long j = j0; j <= j1; ++j) {
            covered += std::min((j + 1) * out, hi) - std::max(j * out, lo);
            const long long now = (2 * covered * kWeightOne + in) / (2 * static_cast<long long>(in));
            w[j - j0] = static_cast<std::int16_t>(now - before);
            before = now;
        }
        t.first[i] = static_cast<int>(j0);
        t.count[i] = static_cast<int>(j1 - j0 + 1);
        Trim(t, i);
    }
    return t;
}

AxisTaps KernelTaps(const ResampleKernel& kernel, int in, int out) {
    const double scale = static_cast<double>(in) / out;
    const double stretch = std::max(scale, 1.0);  // reducing widens the kernel
    const double reach = kernel.reach * stretch;
    const int span = static_cast<int>(std::min<double>(std::ceil(reach * 2) + 2, in));
    AxisTaps t;
    t.Allocate(out, span);
    Buffer<double> ideal = Buffer<double>::Allocate(static_cast<std::size_t>(span));
    for (int i = 0; i < out; ++i) {
        const double centre = (i + 0.5) * scale;
        // Clamped while still in floating point: a huge reach must not overflow the int.
        const int j0 = static_cast<int>(std::max(std::floor(centre - reach - 0.5), 0.0));
        int j1 = static_cast<int>(std::min(std::ceil(centre + reach - 0.5), static_cast<double>(in - 1)));
        if (j1 - j0 + 1 > span) j1 = j0 + span - 1;
        double sum = 0;
        for (int j = j0; j <= j1; ++j) {
            ideal[static_cast<std::size_t>(j - j0)] = KernelValue(kernel, (j + 0.5 - centre) / stretch);
            sum += ideal[static_cast<std::size_t>(j - j0)];
        }
        t.first[i] = j0;
        if (j1 < j0 || !(sum > 1e-9)) {
            // Nothing under the kernel (cannot happen for the table's kernels): the pixel
            // under the centre.
            t.first[i] = std::clamp(static_cast<int>(centre), 0, in - 1);
            t.count[i] = 1;
            t.WeightsOf(i)[0] = kWeightOne;
            continue;
        }
        t.count[i] = j1 - j0 + 1;
        QuantiseRun(ideal.data(), t.count[i], t.WeightsOf(i));
        Trim(t, i);
    }
    return t;
}

AxisTaps TapsFor(const ResampleKernel& kernel, int in, int out) {
    AxisTaps t = kernel.shape == KernelShape::Area ? AreaTaps(in, out) : KernelTaps(kernel, in, out);
    t.Finish(in);
    return t;
}

// Source position under the centre of output pixel i: floor((i + 1/2) * in / out), exactly.
int NearestSource(long long i, long long in, long long out) { return static_cast<int>(((2 * i + 1) * in) / (2 * out)); }

// Each output row from the source row under its centre, through row(source row, output row,
// the source column of every output column); a row that repeats the one above is copied.
template <class Row>
void NearestRows(const ImageView& s, const ImageView& d, Row&& row) {
    Buffer<int> xs = Buffer<int>::Allocate(static_cast<std::size_t>(d.width));
    for (int x = 0; x < d.width; ++x) xs[static_cast<std::size_t>(x)] = NearestSource(x, s.width, d.width);
    const std::size_t rowBytes = static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.bytesPerPixel);
    int previous = -1;
    for (int y = 0; y < d.height; ++y) {
        const int sy = NearestSource(y, s.height, d.height);
        if (sy == previous) {
            std::memcpy(d.row(y), d.row(y - 1), rowBytes);
            continue;
        }
        previous = sy;
        row(s.row(sy), d.row(y), xs.data());
    }
}

template <int Bytes>
void NearestRow(const std::uint8_t* src, std::uint8_t* dst, const int* xs, int width) {
    for (int x = 0; x < width; ++x)
        std::memcpy(dst + x * Bytes, src + static_cast<std::ptrdiff_t>(xs[x]) * Bytes, Bytes);
}

void ResampleNearest(const ImageView& s, const ImageView& d) {
    NearestRows(s, d, [&](const std::uint8_t* src, std::uint8_t* dst, const int* xs) {
        switch (d.bytesPerPixel) {
        case 1: NearestRow<1>(src, dst, xs, d.width); break;
        case 3: NearestRow<3>(src, dst, xs, d.width); break;
        case 4: NearestRow<4>(src, dst, xs, d.width); break;
        case 8: NearestRow<8>(src, dst, xs, d.width); break;
        default: break;
        }
    });
}

bool Acceptable(const ImageView& v) {
    if (v.empty()) return false;
    const int b = v.bytesPerPixel;
    if (b != 1 && b != 3 && b != 4 && b != 8) return false;
    const long long row = static_cast<long long>(v.width) * b;
    if (std::llabs(static_cast<long long>(v.rowBytes)) < row && v.height > 1) return false;
    if (b == 8 && ((reinterpret_cast<std::uintptr_t>(v.data) | static_cast<std::uintptr_t>(v.rowBytes)) & 1) != 0)
        return false;
    return true;
}

// The 16-bit channels of a row of 8-byte pixels with their low bytes cleared, as widening the
// high bytes back gives them.
constexpr std::uint64_t kHighBytes = 0xFF00FF00FF00FF00ull;

void NearestHighBytes(const ImageView& s, const ImageView& d) {
    NearestRows(s, d, [&](const std::uint8_t* src, std::uint8_t* dst, const int* xs) {
        for (int x = 0; x < d.width; ++x) {
            std::uint64_t pixel;
            std::memcpy(&pixel, src + static_cast<std::ptrdiff_t>(xs[x]) * 8, 8);
            pixel &= kHighBytes;
            std::memcpy(dst + static_cast<std::ptrdiff_t>(x) * 8, &pixel, 8);
        }
    });
}

void HighBytesOfRow(const std::uint16_t* __restrict in, std::uint8_t* __restrict out, std::size_t values) {
    for (std::size_t i = 0; i < values; ++i) out[i] = static_cast<std::uint8_t>(in[i] >> 8);
}

void WidenRow(const std::uint8_t* __restrict in, std::uint16_t* __restrict out, std::size_t values) {
    for (std::size_t i = 0; i < values; ++i) out[i] = static_cast<std::uint16_t>(in[i] << 8);
}

// Output rows [y0, y1) of `down` as a table of their own over source rows from `base` on. The
// bound on the sums stays the whole table's, as it sets the clamps and the sample form that
// every band must share with the whole picture.
AxisTaps BandOf(const AxisTaps& down, int y0, int y1, int base) {
    AxisTaps band;
    band.Allocate(y1 - y0, down.stride);
    for (int y = y0; y < y1; ++y) {
        band.first[static_cast<std::size_t>(y - y0)] = down.FirstOf(y) - base;
        band.count[static_cast<std::size_t>(y - y0)] = down.TapsOf(y);
        std::memcpy(band.WeightsOf(y - y0), down.WeightsOf(y),
                    static_cast<std::size_t>(down.stride) * sizeof(std::int16_t));
    }
    band.identity = down.identity;
    band.maxAbsSum = down.maxAbsSum;
    return band;
}

// Bands hold about this many bytes of 8-bit source rows and of 8-bit output rows, so that both
// stay in the cache between being made and being used.
constexpr std::size_t kBandBytes = std::size_t{1} << 22;

void BandedHighBytes(const ImageView& s, const ImageView& d, const AxisTaps& across, const AxisTaps& down) {
    const std::size_t sourceValues = static_cast<std::size_t>(s.width) * 4;
    const std::size_t outputValues = static_cast<std::size_t>(d.width) * 4;
    const int maxOutputRows =
        static_cast<int>(std::clamp<std::size_t>(kBandBytes / outputValues, 1, static_cast<std::size_t>(d.height)));
    const int maxSourceRows =
        static_cast<int>(std::max<std::size_t>(kBandBytes / sourceValues, static_cast<std::size_t>(down.stride)));
    Buffer<std::uint8_t> sourceBand;
    Buffer<std::uint8_t> outputBand =
        Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(maxOutputRows) * outputValues);
    for (int y0 = 0; y0 < d.height;) {
        // Grow the band while its source rows stay within the budget.
        int lo = down.FirstOf(y0), hi = lo + down.TapsOf(y0), y1 = y0 + 1;
        while (y1 < d.height && y1 - y0 < maxOutputRows) {
            const int nlo = std::min(lo, down.FirstOf(y1)), nhi = std::max(hi, down.FirstOf(y1) + down.TapsOf(y1));
            if (nhi - nlo > maxSourceRows) break;
            lo = nlo;
            hi = nhi;
            ++y1;
        }
        const std::size_t bandValues = static_cast<std::size_t>(hi - lo) * sourceValues;
        if (sourceBand.size() < bandValues) sourceBand = Buffer<std::uint8_t>::Allocate(bandValues);
        for (int r = lo; r < hi; ++r)
            HighBytesOfRow(reinterpret_cast<const std::uint16_t*>(s.row(r)),
                           sourceBand.data() + static_cast<std::size_t>(r - lo) * sourceValues, sourceValues);
        const ImageView from{sourceBand.data(), s.width, hi - lo, 4, static_cast<std::ptrdiff_t>(sourceValues)};
        const ImageView to{outputBand.data(), d.width, y1 - y0, 4, static_cast<std::ptrdiff_t>(outputValues)};
        resample_detail::RunPasses(from, to, across, BandOf(down, y0, y1, lo));
        for (int y = y0; y < y1; ++y)
            WidenRow(outputBand.data() + static_cast<std::size_t>(y - y0) * outputValues,
                     reinterpret_cast<std::uint16_t*>(d.row(y)), outputValues);
        y0 = y1;
    }
}

// The filter's kernel applied through `nearest` (source, destination) or, for the weighted
// filters, `passes` (source, destination, across taps, down taps).
template <class Nearest, class Passes>
bool ResampleWith(const ImageView& source, const ImageView& destination, ResampleFilter filter, Nearest&& nearest,
                  Passes&& passes) {
    if (static_cast<unsigned>(filter) >= static_cast<unsigned>(kResampleFilterCount)) return false;
    const ResampleKernel& kernel = KernelOf(filter);
    if (kernel.shape == KernelShape::Nearest) {
        nearest(source, destination);
        return true;
    }
    const AxisTaps across = TapsFor(kernel, source.width, destination.width);
    const AxisTaps down = TapsFor(kernel, source.height, destination.height);
    passes(source, destination, across, down);
    return true;
}

}  // namespace

bool ResampleHighBytes(const ImageView& source, const ImageView& destination, ResampleFilter filter) {
    if (source.bytesPerPixel != 8 || destination.bytesPerPixel != 8) return false;
    if (!Acceptable(source) || !Acceptable(destination)) return false;
    return ResampleWith(source, destination, filter, NearestHighBytes, BandedHighBytes);
}

bool Resample(const ImageView& source, const ImageView& destination, ResampleFilter filter) {
    if (!Acceptable(source) || !Acceptable(destination) || source.bytesPerPixel != destination.bytesPerPixel)
        return false;
    return ResampleWith(source, destination, filter, ResampleNearest, resample_detail::RunPasses);
}

}  // namespace orv::kit
