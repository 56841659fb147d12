// Gaussian blur of standard deviation sigma pixels, edges extended.
//
// Below sigma 3 the exact kernel, cut at ceil(3 sigma) and renormalised, is applied down the
// columns and then along the row, one output row at a time, in the SIMD layer. From sigma 3 on, the cost of that
// kernel grows with sigma, so a third-order recursive filter takes over (Young and van Vliet's
// coefficients, with Triggs and Sdika's exact conditions at the far end of each line, so that
// an extended edge comes out as it would from the infinite filter): a forward and a backward
// pass along every row, then down every column, the same cost for any sigma. Its mean error
// against the exact kernel stays well below a level.
//
// Every row and every column is filtered on its own, so the result does not depend on how the
// executor splits the work.
#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/buffer.h"
#include "kit/executor.h"
#include "kit/filters/filters.h"
#include "kit/filters/gaussian_row_kernels.h"
#include "kit/filters/window_sums.h"
#include "kit/picture_checks.h"
#include "kit/simd/kernel.h"

namespace orv::kit {

namespace {

constexpr double kRecursiveFrom = 3.0;

constexpr simd::Kernel<gaussian_rows::RowFn> kGaussianRow({
    .scalar = &gaussian_rows::GaussianRowScalar,
    .avx2 = ORV_SIMD_X86_BUILD(&gaussian_rows::GaussianRowAvx2),
});

std::vector<float> KernelOf(double sigma) {
    const int k = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<double> w(static_cast<std::size_t>(2 * k + 1));
    double sum = 0;
    for (int i = -k; i <= k; ++i) sum += w[static_cast<std::size_t>(i + k)] = std::exp(-0.5 * i * i / (sigma * sigma));
    std::vector<float> out(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) out[i] = static_cast<float>(w[i] / sum);
    return out;
}

// Rounds `count` results into the destination's channels in the mask; the first value is of
// channel `firstChannel`.
void WriteRow(const float* values, std::uint8_t* out, std::size_t count, int bpp, int mask, int firstChannel = 0) {
    if (mask == (1 << bpp) - 1) {
        for (std::size_t i = 0; i < count; ++i) out[i] = RoundToByte(values[i]);
        return;
    }
    int c = firstChannel;
    for (std::size_t i = 0; i < count; ++i, c = c + 1 == bpp ? 0 : c + 1)
        if (ChannelOn(mask, c)) out[i] = RoundToByte(values[i]);
}

// A value in 1/256 levels into 16 bits, rounded; the filter's overshoot held to 0..65535.
inline std::uint16_t To16(float v) {
    v = v * 256.0f + 0.5f;
    v = v > 0.0f ? v : 0.0f;
    v = v < 65535.0f ? v : 65535.0f;
    return static_cast<std::uint16_t>(static_cast<int>(v));
}

// The exact kernel, one output row at a time (gaussian_row_loops.h).
void ExactKernel(const ImageView& source, const ImageView& destination, double sigma, int mask) {
    const std::vector<float> kernel = KernelOf(sigma);
    const int k = static_cast<int>(kernel.size() / 2);
    const int bpp = source.bytesPerPixel, w = source.width, h = source.height;
    const gaussian_rows::RowFn row = kGaussianRow();
    ParallelFor(h, 8, [&](int begin, int end) {
        std::vector<float> line((static_cast<std::size_t>(w) + 2 * k) * bpp);
        std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(2 * k + 1));
        for (int y = begin; y < end; ++y) {
            for (int j = -k; j <= k; ++j) rows[static_cast<std::size_t>(j + k)] = source.row(ClampIndex(y + j, h));
            row({.rows = rows.data(),
                 .weights = kernel.data() + k,
                 .k = k,
                 .bpp = bpp,
                 .mask = mask,
                 .values = static_cast<std::size_t>(w) * bpp,
                 .line = line.data(),
                 .out = destination.row(y)});
        }
    });
}

// y[n] = B x[n] + b1 y[n-1] + b2 y[n-2] + b3 y[n-3], forward and then backward.
struct Recursive {
    double B, b1, b2, b3;
    double M[3][3];  // the far-end conditions of the backward pass
};

Recursive RecursiveOf(double sigma) {
    const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1.0 - 0.26891 * sigma);
    const double q2 = q * q, q3 = q2 * q;
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
    Recursive r{};
    r.b1 = (2.44413 * q + 2.85619 * q2 + 1.26661 * q3) / b0;
    r.b2 = -(1.4281 * q2 + 1.26661 * q3) / b0;
    r.b3 = 0.422205 * q3 / b0;
    r.B = 1.0 - (r.b1 + r.b2 + r.b3);
    const double a1 = r.b1, a2 = r.b2, a3 = r.b3;
    const double s = 1.0 / ((1.0 + a1 - a2 + a3) * (1.0 - a1 - a2 - a3) * (1.0 + a2 + (a1 - a3) * a3));
    r.M[0][0] = s * (-a3 * a1 + 1.0 - a3 * a3 - a2);
    r.M[0][1] = s * (a3 + a1) * (a2 + a3 * a1);
    r.M[0][2] = s * a3 * (a1 + a3 * a2);
    r.M[1][0] = s * (a1 + a3 * a2);
    r.M[1][1] = -s * (a2 - 1.0) * (a2 + a3 * a1);
    r.M[1][2] = -s * a3 * (a3 * a1 + a3 * a3 + a2 - 1.0);
    r.M[2][0] = s * (a3 * a1 + a2 + a1 * a1 - a2 * a2);
    r.M[2][1] = s * (a1 * a2 + a3 * a2 * a2 - a1 * a3 * a3 - a3 * a3 * a3 - a3 * a2 + a3);
    r.M[2][2] = s * a3 * (a1 + a3 * a2);
    return r;
}

// Filters `lanes` interleaved lines of n values in place: line[i * lanes + l]. `work` holds
// (n + 6) * lanes values.
void RecursiveLines(float* line, int n, int lanes, const Recursive& f, std::vector<float>& work) {
    const std::ptrdiff_t L = lanes;
    work.resize((static_cast<std::size_t>(n) + 6) * static_cast<std::size_t>(lanes));
    float* w = work.data() + 3 * L;  // w[-3..-1] are the start conditions
    const float B = static_cast<float>(f.B), b1 = static_cast<float>(f.b1), b2 = static_cast<float>(f.b2),
                b3 = static_cast<float>(f.b3);
    for (std::ptrdiff_t l = 0; l < L; ++l) w[l - L] = w[l - 2 * L] = w[l - 3 * L] = line[l];
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        float* o = w + i * L;
        const float* x = line + i * L;
        for (std::ptrdiff_t l = 0; l < L; ++l) o[l] = B * x[l] + b1 * o[l - L] + b2 * o[l - 2 * L] + b3 * o[l - 3 * L];
    }
    // The backward pass starts from the values it would have had at the last sample and the two
    // past it had the last input gone on for ever (Triggs and Sdika): with the forward result's
    // last three deviations u from that input, v = B M u + input.
    float* last = w + static_cast<std::ptrdiff_t>(n - 1) * L;
    for (std::ptrdiff_t l = 0; l < L; ++l) {
        const double uplus = line[(n - 1) * L + l];
        const double u[3] = {last[l] - uplus, last[l - L] - uplus, last[l - 2 * L] - uplus};
        for (int i = 0; i < 3; ++i)
            last[l + i * L] =
                static_cast<float>(f.B * (f.M[i][0] * u[0] + f.M[i][1] * u[1] + f.M[i][2] * u[2]) + uplus);
    }
    for (std::ptrdiff_t i = n - 2; i >= 0; --i) {
        float* o = w + i * L;
        for (std::ptrdiff_t l = 0; l < L; ++l) o[l] = B * o[l] + b1 * o[l + L] + b2 * o[l + 2 * L] + b3 * o[l + 3 * L];
    }
    std::copy(w, w + static_cast<std::ptrdiff_t>(n) * L, line);
}

void RecursiveFilter(const ImageView& source, const ImageView& destination, double sigma, int mask) {
    const Recursive f = RecursiveOf(sigma);
    const int bpp = source.bytesPerPixel, w = source.width, h = source.height;
    const std::size_t rowValues = static_cast<std::size_t>(w) * bpp;
    // Along the rows into 16-bit values in 1/256 levels, eight rows side by side so that the
    // recursion runs over 8 x bpp lanes at once (each lane is its own row and channel).
    Buffer<std::uint16_t> across = Buffer<std::uint16_t>::Allocate(rowValues * h);
    constexpr int kRows = 8;
    ParallelFor((h + kRows - 1) / kRows, 1, [&](int begin, int end) {
        std::vector<float> lines, work;
        for (int group = begin; group < end; ++group) {
            const int y0 = group * kRows, rows = std::min(kRows, h - y0), lanes = rows * bpp;
            lines.resize(static_cast<std::size_t>(w) * lanes);
            for (int r = 0; r < rows; ++r) {
                const std::uint8_t* s = source.row(y0 + r);
                float* l = lines.data() + r * bpp;
                for (int x = 0; x < w; ++x, s += bpp, l += lanes)
                    for (int c = 0; c < bpp; ++c) l[c] = s[c];
            }
            RecursiveLines(lines.data(), w, lanes, f, work);
            for (int r = 0; r < rows; ++r) {
                std::uint16_t* o = across.data() + static_cast<std::size_t>(y0 + r) * rowValues;
                const float* l = lines.data() + r * bpp;
                for (int x = 0; x < w; ++x, o += bpp, l += lanes)
                    for (int c = 0; c < bpp; ++c) o[c] = To16(l[c]);
            }
        }
    });
    // Down the columns, a strip of values at a time.
    constexpr int kStrip = 64;
    const int strips = static_cast<int>((rowValues + kStrip - 1) / kStrip);
    ParallelFor(strips, 1, [&](int begin, int end) {
        std::vector<float> lines, work;
        for (int strip = begin; strip < end; ++strip) {
            const std::size_t first = static_cast<std::size_t>(strip) * kStrip;
            const int lanes = static_cast<int>(std::min<std::size_t>(kStrip, rowValues - first));
            lines.resize(static_cast<std::size_t>(h) * lanes);
            for (int y = 0; y < h; ++y) {
                const std::uint16_t* a = across.data() + static_cast<std::size_t>(y) * rowValues + first;
                float* l = lines.data() + static_cast<std::size_t>(y) * lanes;
                for (int i = 0; i < lanes; ++i) l[i] = static_cast<float>(a[i]) * (1.0f / 256.0f);
            }
            RecursiveLines(lines.data(), h, lanes, f, work);
            for (int y = 0; y < h; ++y)
                WriteRow(lines.data() + static_cast<std::size_t>(y) * lanes, destination.row(y) + first,
                         static_cast<std::size_t>(lanes), bpp, mask, static_cast<int>(first % bpp));
        }
    });
}

}  // namespace

bool GaussianBlur(const ImageView& source, const ImageView& destination, double sigma, int mask) {
    if (!UsablePair(source, destination, true) || !Finite(sigma)) return false;
    sigma = std::clamp(sigma, 0.0, 150.0);
    mask = EffectiveMask(mask, source.bytesPerPixel);
    CopyUnmaskedChannels(source, destination, sigma < 0.1 ? 0 : mask);
    if (sigma < 0.1 || mask == 0) return true;
    if (sigma < kRecursiveFrom)
        ExactKernel(source, destination, sigma, mask);
    else
        RecursiveFilter(source, destination, sigma, mask);
    return true;
}

}  // namespace orv::kit
