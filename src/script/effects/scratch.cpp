// 56 "Scratch": k straight scratches (value 4) of length l px (value 5) at angle alpha
// (value 6, degrees counter-clockwise; value 7 not 0: each scratch at a random angle), placed
// at random centres from the seed (value 3). Along a scratch every pixel takes the pixel one
// step to its side (perpendicular to the scratch, read from the picture as it was before any
// scratch). Value 9 not 0 makes wide scratches: two pixels thick, each taking the pixel two
// steps to the side. All four bytes are copied, so alpha moves with the colour.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstring>

#include "script/effects/effects.h"
#include "script/effects/pixels.h"

namespace orv::script {

bool Scratch(const kit::ImageView& picture, const EffectValues& v) {
    const PictureCopy source(picture);
    const int w = picture.width, h = picture.height;
    const int count = v[4], length = v[5];
    const bool randomAngles = v[7] != 0, wide = v[9] != 0;
    const int thickness = wide ? 2 : 1, reach = wide ? 2 : 1;
    const std::uint64_t key = SeedKey(v[3], 56);
    auto clampTo = [](double c, int n) { return std::clamp(static_cast<int>(std::floor(c)), 0, n - 1); };
    for (int i = 0; i < count; ++i) {
        kit::CounterStream s(key, static_cast<std::uint64_t>(i));
        const double cx = s.Uniform() * w, cy = s.Uniform() * h;
        const double angle = randomAngles ? s.Uniform() * 2 * std::numbers::pi : Radians(v[6]);
        const double ux = std::cos(angle), uy = -std::sin(angle);
        const double nx = -uy, ny = ux;
        for (int t = 0; t <= length; ++t) {
            const double along = t - length / 2.0;
            for (int layer = 0; layer < thickness; ++layer) {
                const double px = cx + along * ux - layer * nx, py = cy + along * uy - layer * ny;
                const int x = static_cast<int>(std::floor(px)), y = static_cast<int>(std::floor(py));
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const int sx = clampTo(px + reach * nx, w), sy = clampTo(py + reach * ny, h);
                std::memcpy(picture.row(y) + x * 4, source.view.row(sy) + sx * 4, 4);
            }
        }
    }
    return true;
}

}  // namespace orv::script
