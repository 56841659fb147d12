/*
 * Turns host percentages into whole-pixel offsets and corner positions. Both warps return targets
 * in the order of SourceCorners, because the two arrays are paired by index.
 */
#include "process/distortion_values.h"

#include "process/effects/effect_args.h"

namespace orv {

namespace {

std::array<kit::PointI, 4> SourceCorners(int w, int h) { return {{{0, h - 1}, {0, 0}, {w - 1, 0}, {w - 1, h - 1}}}; }

// The coordinates below may leave the picture by far for host values beyond 0..100; their
// sums are kept in range as well.
int Minus(int a, int b) { return Trunc(static_cast<double>(a) - static_cast<double>(b)); }

}  // namespace

int CentreOffset(int extent, double percent) { return Trunc(extent * (percent * 0.01) * 2 - extent); }

CornerWarp PerspectiveCorners(int w, int h, const std::array<double, 4>& p) {
    const double halfW = w * 0.5 * 0.01, halfH = h * 0.5 * 0.01;
    // One percentage moves both ends of an edge: for a height of 100, P1 = 60 gives e1 = 20, so
    // the left edge runs from y 20 to 79.
    const int e1 = Trunc((100 - p[0]) * halfH), e2 = Trunc((100 - p[1]) * halfW);
    const int e3 = Trunc((100 - p[2]) * halfH), e4 = Trunc((100 - p[3]) * halfW);
    return {SourceCorners(w, h),
            {{{e4, Minus(h - 1, e1)}, {e2, e1}, {Minus(w - 1, e2), e3}, {Minus(w - 1, e4), Minus(h - 1, e3)}}}};
}

CornerWarp WarpCorners(int w, int h, const std::array<double, 4>& p) {
    const double halfW = w * 0.5 * 0.01, halfH = h * 0.5 * 0.01;
    int x[4], y[4];
    for (int k = 0; k < 4; ++k) {
        // In a 200 x 100 picture, 50 percent gives x = 50 and y = 25, so the bottom-left corner
        // moves from (0, 99) to (50, 74).
        x[k] = Trunc((100 - p[static_cast<std::size_t>(k)]) * halfW);
        y[k] = Trunc((100 - p[static_cast<std::size_t>(k)]) * halfH);
    }
    return {SourceCorners(w, h),
            {{{x[0], Minus(h - 1, y[0])},
              {x[1], y[1]},
              {Minus(w - 1, x[2]), y[2]},
              {Minus(w - 1, x[3]), Minus(h - 1, y[3])}}}};
}

}  // namespace orv
