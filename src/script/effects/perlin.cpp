// 11 "Generate Perlin Noise": fractal gradient noise (kit/gradient_noise.h, the permutation
// drawn from the seed, value 3): six octaves of lacunarity 2 from a base period of s px
// (value 4), octave i weighted by p^i with p the persistence in percent (5); the sum over the
// picture stretched from its smallest to its largest value onto 0..255. Flag (13): 0 grey,
// 1 a ramp from black to the colour (6..8); mode (12).
#include <algorithm>
#include <vector>

#include "kit/gradient_noise.h"
#include "script/effects/effects.h"
#include "script/effects/pixels.h"

namespace orv::script {

bool PerlinNoise(const kit::ImageView& picture, const EffectValues& v) {
    constexpr int kOctaves = 6;
    using Place = kit::GradientNoise::Place;
    const kit::GradientNoise noise(SeedKey(v[3], 11));
    const double frequency = 1.0 / v[4], persistence = v[5] / 100.0;
    const int w = picture.width, h = picture.height;
    // Each column's places at every octave, worked out once for all rows.
    std::vector<Place> columns(static_cast<std::size_t>(w) * kOctaves);
    for (int x = 0; x < w; ++x) {
        double f = 1;
        for (int i = 0; i < kOctaves; ++i, f *= 2)
            columns[static_cast<std::size_t>(x) * kOctaves + i] =
                kit::GradientNoise::PlaceOf((x + 0.5) * frequency * f);
    }
    std::vector<float> field(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    EachRow(picture, [&](int y) {
        Place rows[kOctaves];
        double f = 1;
        for (int i = 0; i < kOctaves; ++i, f *= 2) rows[i] = kit::GradientNoise::PlaceOf((y + 0.5) * frequency * f);
        for (int x = 0; x < w; ++x)
            field[static_cast<std::size_t>(y) * w + x] = static_cast<float>(
                noise.Fractal(&columns[static_cast<std::size_t>(x) * kOctaves], rows, kOctaves, persistence));
    });
    const auto [lo, hi] = std::minmax_element(field.begin(), field.end());
    const double low = *lo, range = static_cast<double>(*hi) - *lo;
    const bool tinted = v[13] != 0;
    const Bgr colour = tinted ? ColourOf(v, 6) : Bgr{255, 255, 255};
    const PaintMode mode = ModeOf(v[12]);
    EachRow(picture, [&](int y) {
        std::uint8_t* row = picture.row(y);
        for (int x = 0; x < w; ++x) {
            const double t = range > 0 ? (field[static_cast<std::size_t>(y) * w + x] - low) / range : 0.5;
            SetPixel(row + x * 4, RoundToByte(t * colour.b), RoundToByte(t * colour.g), RoundToByte(t * colour.r),
                     mode);
        }
    });
    return true;
}

}  // namespace orv::script
