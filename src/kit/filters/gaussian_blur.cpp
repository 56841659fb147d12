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
#include "kit/filters/gaussian_recursive_kernels.h"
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
constexpr simd::Kernel<gaussian_recursive::AlongFn> kAlong({
    .scalar = &gaussian_recursive::AlongScalar,
    .avx2 = ORV_SIMD_X86_BUILD(&gaussian_recursive::AlongAvx2),
});
constexpr simd::Kernel<gaussian_recursive::DownFn> kDown({
    .scalar = &gaussian_recursive::DownScalar,
    .avx2 = ORV_SIMD_X86_BUILD(&gaussian_recursive::DownAvx2),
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

gaussian_recursive::Coefficients RecursiveOf(double sigma) {
    const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1.0 - 0.26891 * sigma);
    const double q2 = q * q, q3 = q2 * q;
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
    const double a1 = (2.44413 * q + 2.85619 * q2 + 1.26661 * q3) / b0;
    const double a2 = -(1.4281 * q2 + 1.26661 * q3) / b0;
    const double a3 = 0.422205 * q3 / b0;
    const double B = 1.0 - (a1 + a2 + a3);
    gaussian_recursive::Coefficients r{};
    r.B = static_cast<float>(B);
    r.b1 = static_cast<float>(a1);
    r.b2 = static_cast<float>(a2);
    r.b3 = static_cast<float>(a3);
    r.exactB = B;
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

// Along the rows into 16-bit values in 1/256 levels, then down the columns into the
// destination, kLines lines at a time in the SIMD layer (gaussian_recursive_loops.h). The
// intermediate rows are padded to whole blocks of lines, with zeros, so that the last block
// down the columns reads only values that are there.
void RecursiveFilter(const ImageView& source, const ImageView& destination, double sigma, int mask) {
    using gaussian_recursive::kLines;
    const gaussian_recursive::Coefficients f = RecursiveOf(sigma);
    const int bpp = source.bytesPerPixel, w = source.width, h = source.height;
    const std::size_t rowValues = static_cast<std::size_t>(w) * bpp;
    const std::size_t stride = (rowValues + kLines - 1) / kLines * kLines;
    Buffer<std::uint16_t> across = Buffer<std::uint16_t>::Allocate(ElementCount(stride, h));
    const gaussian_recursive::AlongFn along = kAlong();
    ParallelFor((h * bpp + kLines - 1) / kLines, 1, [&](int begin, int end) {
        std::vector<float> work(static_cast<std::size_t>(w) * kLines);
        std::vector<std::uint16_t> spare(rowValues);
        for (int block = begin; block < end; ++block)
            along({.f = &f,
                   .source = source.data,
                   .sourceRowBytes = source.rowBytes,
                   .width = w,
                   .height = h,
                   .bpp = bpp,
                   .firstLine = block * kLines,
                   .across = across.data(),
                   .acrossStride = static_cast<std::ptrdiff_t>(stride),
                   .work = work.data(),
                   .spare = spare.data()});
    });
    const gaussian_recursive::DownFn down = kDown();
    ParallelFor(static_cast<int>(stride / kLines), 1, [&](int begin, int end) {
        std::vector<float> work(static_cast<std::size_t>(h) * kLines);
        for (int strip = begin; strip < end; ++strip) {
            const std::size_t first = static_cast<std::size_t>(strip) * kLines;
            down({.f = &f,
                  .across = across.data() + first,
                  .acrossStride = static_cast<std::ptrdiff_t>(stride),
                  .height = h,
                  .out = destination.data + first,
                  .outRowBytes = destination.rowBytes,
                  .count = static_cast<int>(std::min<std::size_t>(kLines, rowValues - first)),
                  .bpp = bpp,
                  .mask = mask,
                  .firstChannel = static_cast<int>(first % bpp),
                  .work = work.data()});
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
