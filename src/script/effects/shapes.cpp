// Generators of scattered shapes. Every shape i draws from its own stream of the seed (value
// 3), so the same values always draw the same picture and no shape depends on another. A
// shape's size is s (1 - v u), s its largest size, v the size variation (percent) and u
// uniform in 0..1; its centre is uniform over the picture. With "random colour" a shape's
// colour is drawn from its stream, else it is the host's colour. Shapes are painted one after
// the other, each moved toward its colour by coverage x opacity.
//
//   1 "Lines"       n segments (value 4) of length up to l (5), size variation (18), around
//                   direction alpha degrees (6) spread by up to +-180 degrees x the spread %
//                   (17); width (7; 0 is 1 px), round ends; random colour (15), antialias
//                   (16), colour (8..10), mode (14).
//   2 "Circles"     n circles (4) of diameter up to l (5), variation (18); an outline of width
//                   t (7), filled when t is 0; opacity % (17), random colour (15), antialias
//                   (16), colour (8..10), mode (14).
//   3 "Rectangles"  n axis-aligned rectangles (4) up to w x h (5, 6), one variation for both
//                   sides (18); outline width t (7) or filled; then as "Circles".
//   43 "Points"     n dots (4) of diameter s (5; 0 is one whole pixel); opacity % (14), random
//                   colour (13), colour (6..8), mode (12). Dots are always antialiased.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "script/effects/coverage.h"
#include "script/effects/effects.h"

namespace orv::script {

namespace {

double Varied(double size, int variation, kit::CounterStream& s) {
    return size * (1 - variation / 100.0 * s.Uniform());
}

}  // namespace

bool Lines(const kit::ImageView& picture, const EffectValues& v) {
    const double radius = std::max(1, v[7]) / 2.0, spread = v[17] / 100.0 * std::numbers::pi;
    DrawShapes(picture, v, 1, 8, 15, 14, 1.0, [&](Coverage& cover, kit::CounterStream& s) {
        const kit::PointF c = Anywhere(picture, s);
        const double length = Varied(v[5], v[18], s);
        const double angle = Radians(v[6]) + spread * (2 * s.Uniform() - 1);
        const double hx = std::cos(angle) * length / 2, hy = -std::sin(angle) * length / 2;
        cover.Segment({c.x - hx, c.y - hy}, {c.x + hx, c.y + hy}, radius, v[16] != 0);
    });
    return true;
}

bool Circles(const kit::ImageView& picture, const EffectValues& v) {
    DrawShapes(picture, v, 2, 8, 15, 14, v[17] / 100.0, [&](Coverage& cover, kit::CounterStream& s) {
        const kit::PointF c = Anywhere(picture, s);
        const double r = Varied(v[5], v[18], s) / 2;
        if (v[7] == 0)
            cover.Disc(c, r, v[16] != 0);
        else
            cover.Ring(c, r, std::max(0.0, r - v[7]), v[16] != 0);
    });
    return true;
}

bool Rectangles(const kit::ImageView& picture, const EffectValues& v) {
    DrawShapes(picture, v, 3, 8, 15, 14, v[17] / 100.0, [&](Coverage& cover, kit::CounterStream& s) {
        const kit::PointF c = Anywhere(picture, s);
        const double k = 1 - v[18] / 100.0 * s.Uniform();
        const double hw = v[5] * k / 2, hh = v[6] * k / 2;
        if (v[7] == 0)
            cover.Rect(c.x - hw, c.y - hh, c.x + hw, c.y + hh, v[16] != 0);
        else
            cover.Frame(c.x - hw, c.y - hh, c.x + hw, c.y + hh, v[7], v[16] != 0);
    });
    return true;
}

bool Points(const kit::ImageView& picture, const EffectValues& v) {
    DrawShapes(picture, v, 43, 6, 13, 12, v[14] / 100.0, [&](Coverage& cover, kit::CounterStream& s) {
        const kit::PointF c = Anywhere(picture, s);
        if (v[5] == 0)
            cover.Pixel(static_cast<int>(c.x), static_cast<int>(c.y));
        else
            cover.Disc(c, v[5] / 2.0, true);
    });
    return true;
}

}  // namespace orv::script
