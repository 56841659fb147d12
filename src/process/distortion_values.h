// The values the distortion effects compute from the host's percentages before they call
// the kit: centre offsets and the target corners of the two corner warps.
#pragma once

#include <array>

#include "kit/distort/polygon_warp.h"

namespace orv {

// The offset of a centre at `percent` of a side of `extent` pixels: Trunc(extent x (percent x
// 0.01) x 2 - extent) in double precision, so 0 is -extent (the left or top edge), 50 is 0
// (the middle) and 100 is +extent. Held to the int range.
int CentreOffset(int extent, double percent);

// The corners of the corner warps: the source corners are always bottom-left (0, H - 1),
// top-left (0, 0), top-right (W - 1, 0) and bottom-right (W - 1, H - 1); the targets are
// where those go.
struct CornerWarp {
    std::array<kit::PointI, 4> source;
    std::array<kit::PointI, 4> target;
};

// "Perspective": each percentage is the length of one edge, left (P1), top (P2), right (P3)
// and bottom (P4); 100 keeps the edge, 0 shrinks it to its middle. With halfW = W x 0.5 x
// 0.01 and halfH likewise, e1 = Trunc((100 - P1) halfH), e2 = Trunc((100 - P2) halfW), e3 =
// Trunc((100 - P3) halfH), e4 = Trunc((100 - P4) halfW); targets (e4, H - 1 - e1), (e2, e1),
// (W - 1 - e2, e3), (W - 1 - e4, H - 1 - e3).
CornerWarp PerspectiveCorners(int width, int height, const std::array<double, 4>& percent);

// "Warp": percentage k moves corner k along the diagonal toward the centre; xk =
// Trunc((100 - Pk) halfW), yk = Trunc((100 - Pk) halfH); targets (x1, H - 1 - y1), (x2, y2),
// (W - 1 - x3, y3), (W - 1 - x4, H - 1 - y4).
CornerWarp WarpCorners(int width, int height, const std::array<double, 4>& percent);

}  // namespace orv
