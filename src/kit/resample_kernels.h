// The kernel table of the resampler: the shape, reach and parameters of every filter, and
// the kernel functions themselves. Kernel arguments are in source pixels at a ratio of one;
// the resampler stretches them when reducing.
#pragma once

#include <array>
#include <cmath>
#include <numbers>

#include "kit/resample.h"

namespace orv::kit {

enum class KernelShape {
    Area,      // exact coverage of the output pixel's source area (integer weights)
    Nearest,   // no weights: the pixel under the centre
    Box,       // 1 on [-1/2, 1/2)
    Triangle,  // 1 - |x|
    Cubic,     // the two-parameter cubic family (b, c): b-spline (1, 0), Catmull-Rom (0, 1/2) ...
    Gaussian,  // exp(-2 x^2): sigma 1/2
    Bell,      // the quadratic b-spline
    Sinc,      // sin(pi x) / (pi x) under a window over the reach
};

enum class SincWindow { None, Lanczos, Hamming, Hann };

struct ResampleKernel {
    ResampleFilter filter;
    KernelShape shape;
    double reach;  // kernel is zero for |x| >= reach
    double b = 0, c = 0;
    SincWindow window = SincWindow::None;
};

inline constexpr std::array<ResampleKernel, kResampleFilterCount> kResampleKernels = {{
    {ResampleFilter::AreaAverage, KernelShape::Area, 0.5},
    {ResampleFilter::Nearest, KernelShape::Nearest, 0.5},
    {ResampleFilter::Bilinear, KernelShape::Triangle, 1.0},
    {ResampleFilter::Bicubic, KernelShape::Cubic, 2.0, 0.0, 0.5},
    {ResampleFilter::Box, KernelShape::Box, 0.5},
    {ResampleFilter::Triangle, KernelShape::Triangle, 1.0},
    {ResampleFilter::Hamming, KernelShape::Sinc, 3.0, 0, 0, SincWindow::Hamming},
    {ResampleFilter::Gaussian, KernelShape::Gaussian, 2.0},
    {ResampleFilter::Bell, KernelShape::Bell, 1.5},
    {ResampleFilter::BSpline, KernelShape::Cubic, 2.0, 1.0, 0.0},
    {ResampleFilter::Cubic1, KernelShape::Cubic, 2.0, 0.0, 1.0},   // sharpest: Keys a = -1
    {ResampleFilter::Cubic2, KernelShape::Cubic, 2.0, 0.0, 0.75},  // Keys a = -3/4
    {ResampleFilter::Lanczos3, KernelShape::Sinc, 3.0, 0, 0, SincWindow::Lanczos},
    {ResampleFilter::Mitchell, KernelShape::Cubic, 2.0, 1.0 / 3.0, 1.0 / 3.0},
    {ResampleFilter::Sinc, KernelShape::Sinc, 4.0, 0, 0, SincWindow::None},
    {ResampleFilter::Hermite, KernelShape::Cubic, 1.0, 0.0, 0.0},
    {ResampleFilter::Hanning, KernelShape::Sinc, 3.0, 0, 0, SincWindow::Hann},
    {ResampleFilter::Catrom, KernelShape::Cubic, 2.0, 0.0, 0.5},
}};

constexpr const ResampleKernel& KernelOf(ResampleFilter f) { return kResampleKernels[static_cast<std::size_t>(f)]; }

inline double Sinc(double x) {
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// The (b, c) cubic of Mitchell and Netravali; (0, 0) is the Hermite smoothstep.
inline double CubicBC(double x, double b, double c) {
    x = std::fabs(x);
    if (x < 1.0) return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6.0;
    if (x < 2.0)
        return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6.0;
    return 0.0;
}

inline double KernelValue(const ResampleKernel& k, double x) {
    const double ax = std::fabs(x);
    if (ax >= k.reach && k.shape != KernelShape::Box) return 0.0;
    switch (k.shape) {
    case KernelShape::Box: return (x >= -0.5 && x < 0.5) ? 1.0 : 0.0;
    case KernelShape::Triangle: return 1.0 - ax;
    case KernelShape::Cubic: return CubicBC(x, k.b, k.c);
    case KernelShape::Gaussian: return std::exp(-2.0 * x * x);
    case KernelShape::Bell:
        if (ax < 0.5) return 0.75 - ax * ax;
        return 0.5 * (ax - 1.5) * (ax - 1.5);
    case KernelShape::Sinc: {
        const double t = ax / k.reach;
        double window = 1.0;
        switch (k.window) {
        case SincWindow::None: break;
        case SincWindow::Lanczos: window = Sinc(t); break;
        case SincWindow::Hamming: window = 0.54 + 0.46 * std::cos(std::numbers::pi * t); break;
        case SincWindow::Hann: window = 0.5 + 0.5 * std::cos(std::numbers::pi * t); break;
        }
        return Sinc(x) * window;
    }
    case KernelShape::Area:
    case KernelShape::Nearest: break;
    }
    return 0.0;
}

}  // namespace orv::kit
