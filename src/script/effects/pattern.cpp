// 42 "Pattern": a repeating pattern multiplied into the picture: where the pattern has ink,
// B, G and R are multiplied by 1 - k / 100 (darkness k %, value 11). The pattern is laid in
// coordinates turned about the picture centre by the rotation (value 12, 0..100 a full turn)
// and sampled at pixel centres:
//   kind (value 6, taken modulo 6)  0 checker of w x h cells (values 3, 4)
//                                   1 horizontal stripes: lines t px thick (5) every h px
//                                   2 vertical stripes: lines t px thick every w px
//                                   3 grid: both
//                                   4 dots: a disc of diameter t (0: half the smaller side
//                                     of the cell) in the middle of every w x h cell
//                                   5 diagonal stripes: lines t px thick every w px, at 45
//                                     degrees
// Invert (value 13) swaps ink and paper; mode (10).
#include <cmath>
#include <numbers>

#include "script/effects/effects.h"
#include "script/effects/pixels.h"

namespace orv::script {

namespace {

double Mod(double a, double m) { return a - std::floor(a / m) * m; }

bool Ink(int kind, double u, double v, double w, double h, double t) {
    switch (kind) {
    case 0: return ((static_cast<long long>(std::floor(u / w)) + static_cast<long long>(std::floor(v / h))) & 1) != 0;
    case 1: return Mod(v, h) < t;
    case 2: return Mod(u, w) < t;
    case 3: return Mod(u, w) < t || Mod(v, h) < t;
    case 4: {
        const double d = t > 0 ? t : std::min(w, h) / 2;
        return std::hypot(Mod(u, w) - w / 2, Mod(v, h) - h / 2) <= d / 2;
    }
    default: return Mod((u + v) / std::sqrt(2.0), w) < t;
    }
}

}  // namespace

bool Pattern(const kit::ImageView& picture, const EffectValues& v) {
    const double w = v[3], h = v[4], t = v[5];
    const int kind = ((v[6] % 6) + 6) % 6;
    const double keep = 1 - v[11] / 100.0;
    const bool invert = v[13] != 0;
    const PaintMode mode = ModeOf(v[10]);
    const double a = v[12] / 100.0 * 2 * std::numbers::pi, cosA = std::cos(a), sinA = std::sin(a);
    const double cx = picture.width / 2.0, cy = picture.height / 2.0;
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            const kit::PointF p = kit::Turned(x + 0.5 - cx, y + 0.5 - cy, cosA, sinA);
            std::uint8_t* px = row + x * 4;
            if (Ink(kind, p.x + cx, p.y + cy, w, h, t) != invert)
                for (int c = 0; c < 3; ++c) px[c] = RoundToByte(px[c] * keep);
            if (mode == PaintMode::Replace) px[kAlpha] = 255;
        }
    }
    return true;
}

}  // namespace orv::script
