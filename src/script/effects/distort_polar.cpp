// Distortions about a centre.
//
//   6 "Twirl"         the whirl (kit/distort/whirl.h) inside the ellipse of semi-axes a % of
//                     W / 2 and b % of H / 2 about the picture centre: the angle (value 3, in
//                     degrees) at the centre falls as (1 - d)^2 to 0 at the rim. Value 7: 0
//                     nearest sampling, 1 bilinear.
//   49 "Kaleidoscope" polar about the centre: the angle folded into one mirror segment of
//                     360 / n degrees (n value 5), turned by alpha (value 3, degrees), the
//                     radius scaled by 100 / z (value 4, percent); value 6 the edge mode (0
//                     transparent black, 1 clamp, 2 wrap, 3 mirror). Bilinear.
//   50 "Zoom"         scale by z / 100 (value 3, percent) about the point (W / 2 + px W / 2000,
//                     H / 2 + py H / 2000), px, py (values 4, 5) in thousandths of the half
//                     sides; value 7: 0 nearest, 1 bilinear.
//   51 "Rotate"       the picture turned counter-clockwise by alpha degrees (value 3) about
//                     the centre and scaled by s / 100 (value 4). Bilinear, clamped edges.
//
// Angles count counter-clockwise on screen (y grows downwards).
#include <cmath>
#include <numbers>

#include "kit/distort/whirl.h"
#include "script/effects/distort.h"
#include "script/effects/effects.h"

namespace orv::script {

namespace {

kit::Sampling NearestOrBilinear(int value) { return value == 0 ? kit::Sampling::Nearest : kit::Sampling::Bilinear; }

}  // namespace

bool Twirl(const kit::ImageView& picture, const EffectValues& v) {
    const double rx = v[4] / 100.0 * picture.width / 2, ry = v[5] / 100.0 * picture.height / 2;
    const kit::Whirl whirl{CentreOf(picture), rx > 0 ? 1 / rx : 0, ry > 0 ? 1 / ry : 0, Radians(v[3]), 0};
    return Distort(picture, kit::RowMapping(whirl), NearestOrBilinear(v[7]));
}

bool Kaleidoscope(const kit::ImageView& picture, const EffectValues& v) {
    const kit::PointF c = CentreOf(picture);
    const double segment = 2 * std::numbers::pi / v[5];
    const double turn = Radians(v[3]);
    const double scale = 100.0 / v[4];
    return Distort(picture, kit::Pointwise([=](kit::PointF p) {
                       const double dx = p.x - c.x, dy = p.y - c.y;
                       const double r = std::sqrt(dx * dx + dy * dy) * scale;
                       double a = std::fmod(std::atan2(-dy, dx), segment);
                       if (a < 0) a += segment;
                       if (a > segment / 2) a = segment - a;
                       a += turn;
                       return kit::PointF{c.x + r * std::cos(a), c.y - r * std::sin(a)};
                   }),
                   kit::Sampling::Bilinear, static_cast<kit::EdgeMode>(v[6]));
}

bool Zoom(const kit::ImageView& picture, const EffectValues& v) {
    const kit::PointF c{picture.width / 2.0 + v[4] * picture.width / 2000.0,
                        picture.height / 2.0 + v[5] * picture.height / 2000.0};
    const double k = 100.0 / v[3];
    return Distort(picture, kit::Pointwise([=](kit::PointF p) {
                       return kit::PointF{c.x + (p.x - c.x) * k, c.y + (p.y - c.y) * k};
                   }),
                   NearestOrBilinear(v[7]));
}

bool Rotate(const kit::ImageView& picture, const EffectValues& v) {
    const kit::PointF c = CentreOf(picture);
    const double a = Radians(v[3]), k = 100.0 / v[4];
    const double cosA = std::cos(a) * k, sinA = std::sin(a) * k;
    // The source of p is p turned back by alpha: Rot(-alpha).
    return Distort(picture, kit::Pointwise([=](kit::PointF p) {
                       const kit::PointF t = kit::Turned(p.x - c.x, p.y - c.y, cosA, -sinA);
                       return kit::PointF{c.x + t.x, c.y + t.y};
                   }),
                   kit::Sampling::Bilinear);
}

}  // namespace orv::script
