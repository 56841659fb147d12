// Distortions by periodic displacements.
//
//   13 "Sine Distortion"  p samples (x + Ax sin(2 pi Fx y / H + phi_x), y + Ay sin(2 pi Fy x /
//                         W + phi_y)): amplitudes (values 3, 4) in tenths of a pixel, waves
//                         over the picture (5, 6), phases in degrees (7, 8); value 9 not 0
//                         wraps the edges, else they are clamped. Bilinear.
//   16 "Waves"            waves travelling in direction alpha (value 6, degrees): p moves
//                         across that direction by A w(<p, u> / lambda), wavelength and
//                         amplitude (values 3, 4) in tenths of a pixel; w (value 5) 0 a sine,
//                         1 a triangle, 2 a square-ish wave (the sine tripled and cut at +-1).
//                         Bilinear, clamped.
//   54 "Tilt"             shear: p samples (x + tx (y - H / 2) / 1000, y + ty (x - W / 2) /
//                         1000). Bilinear, clamped.
//
// x and y are pixel centres.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "script/effects/distort.h"
#include "script/effects/effects.h"

namespace orv::script {

namespace {

// One period of the wave shapes of "Waves" at phase t (period 1).
double WaveShape(int shape, double t) {
    const double s = std::sin(2 * std::numbers::pi * t);
    switch (shape) {
    case 1: {  // the triangle through 0 at t = 0, rising like the sine
        const double f = t + 0.25 - std::floor(t + 0.25);
        return 1 - 4 * std::fabs(f - 0.5);
    }
    case 2: return std::clamp(3 * s, -1.0, 1.0);
    default: return s;
    }
}

}  // namespace

bool SineDistortion(const kit::ImageView& picture, const EffectValues& v) {
    const double ax = v[3] / 10.0, ay = v[4] / 10.0;
    const double kx = 2 * std::numbers::pi * v[5] / picture.height, ky = 2 * std::numbers::pi * v[6] / picture.width;
    const double px = Radians(v[7]), py = Radians(v[8]);
    return Distort(picture, kit::Pointwise([=](kit::PointF p) {
                       return kit::PointF{p.x + ax * std::sin(kx * p.y + px), p.y + ay * std::sin(ky * p.x + py)};
                   }),
                   kit::Sampling::Bilinear, v[9] != 0 ? kit::EdgeMode::Wrap : kit::EdgeMode::Clamp);
}

bool Waves(const kit::ImageView& picture, const EffectValues& v) {
    const double lambda = v[3] / 10.0, amplitude = v[4] / 10.0, a = Radians(v[6]);
    const int shape = v[5];
    // Travel along u = (cos a, -sin a) on screen; displacement along n, u turned a quarter.
    const double ux = std::cos(a), uy = -std::sin(a), nx = -uy, ny = ux;
    return Distort(picture, kit::Pointwise([=](kit::PointF p) {
                       const double d = amplitude * WaveShape(shape, (p.x * ux + p.y * uy) / lambda);
                       return kit::PointF{p.x + d * nx, p.y + d * ny};
                   }),
                   kit::Sampling::Bilinear);
}

bool Tilt(const kit::ImageView& picture, const EffectValues& v) {
    const double tx = v[3] / 1000.0, ty = v[4] / 1000.0;
    const double hx = picture.width / 2.0, hy = picture.height / 2.0;
    return Distort(picture, kit::Pointwise([=](kit::PointF p) {
                       return kit::PointF{p.x + tx * (p.y - hy), p.y + ty * (p.x - hx)};
                   }),
                   kit::Sampling::Bilinear);
}

}  // namespace orv::script
