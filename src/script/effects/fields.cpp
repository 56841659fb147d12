// Generators that move every pixel by a field computed for it.
//
//   21 "Generate Noise"  grain noise toward the colour: the picture is cut into grains of
//                        g x g px (value 5) from the top-left corner; a grain is touched with
//                        probability delta % (6), and then each of its pixels moves toward
//                        the colour (7..9) by u x a % (a value 4, at most 100 %), u uniform
//                        in 0..1 drawn once for the grain, one u for each channel unless
//                        monochrome (14) asks for one for all three; mode (13).
//   20 "Blobs"           n metaballs (4) with radii uniform in rho / 4 .. rho (5) at random
//                        centres: the field sum of r^2 / d^2 is drawn where it reaches 1, in
//                        the colour (7..9) or, with random colour (14), in the mean of the
//                        balls' colours weighted by their share of the field; mode (13). A
//                        ball reaches 8 r, where its share has fallen to 1/64.
//   59 "Fibers"          vertical fibres: a value-noise profile across x with n features per
//                        100 px (4) mixed, by the variation v % (12), with a second value
//                        noise along y of period l px (5), one for each band of w px across
//                        (the fibre width, 6); each pixel moves toward the colour (8..10) by
//                        that value x sigma / 25 (7) x opacity % (11); mode (16).
//
// Streams are keyed by the seed (value 3) and by the grain, ball or lattice point, so every
// row can be computed on its own.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "script/effects/effects.h"
#include "script/effects/pixels.h"

namespace orv::script {

namespace {

// Value noise along one axis: lattice values at whole multiples of `period`, joined by
// cosine interpolation; 0..1.
double ValueNoise(std::uint64_t key, std::int64_t lane, double t) {
    const double f = std::floor(t);
    const auto i = static_cast<std::int64_t>(f);
    const double a = kit::LatticeUniform(key, lane, i), b = kit::LatticeUniform(key, lane, i + 1);
    const double w = (1 - std::cos((t - f) * std::numbers::pi)) / 2;
    return a + (b - a) * w;
}

struct Ball {
    kit::PointF c;
    double r;
    Bgr colour;
};

}  // namespace

bool GenerateNoise(const kit::ImageView& picture, const EffectValues& v) {
    const std::uint64_t key = SeedKey(v[3], 21);
    const int grain = v[5];
    const double amount = std::min(100, v[4]) / 100.0, chance = v[6] / 100.0;
    const bool mono = v[14] != 0;
    const Bgr colour = ColourOf(v, 7);
    const PaintMode mode = ModeOf(v[13]);
    const int columns = (picture.width + grain - 1) / grain;
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = picture.row(y);
        for (int gx = 0; gx < columns; ++gx) {
            kit::CounterStream s(key, static_cast<std::uint64_t>(y / grain) * static_cast<std::uint64_t>(columns) + gx);
            if (!(s.Uniform() < chance)) continue;
            double u[3];
            u[0] = s.Uniform();
            u[1] = mono ? u[0] : s.Uniform();
            u[2] = mono ? u[0] : s.Uniform();
            const int x1 = std::min(picture.width, (gx + 1) * grain);
            for (int x = gx * grain; x < x1; ++x) {
                std::uint8_t* px = row + x * 4;
                for (int c = 0; c < 3; ++c) px[c] = RoundToByte(px[c] + u[c] * amount * (colour[c] - px[c]));
                if (mode == PaintMode::Replace) px[kAlpha] = 255;
            }
        }
    }
    return true;
}

bool Blobs(const kit::ImageView& picture, const EffectValues& v) {
    const std::uint64_t key = SeedKey(v[3], 20);
    const int w = picture.width, h = picture.height;
    const bool randomColour = v[14] != 0;
    const Bgr colour = ColourOf(v, 7);
    const PaintMode mode = ModeOf(v[13]);
    std::vector<Ball> balls;
    balls.reserve(static_cast<std::size_t>(v[4]));
    for (int i = 0; i < v[4]; ++i) {
        kit::CounterStream s(key, static_cast<std::uint64_t>(i));
        Ball b{{s.Uniform() * w, s.Uniform() * h}, v[5] * (0.25 + 0.75 * s.Uniform()), colour};
        if (randomColour) b.colour = RandomColour(s);
        if (b.r > 0) balls.push_back(b);
    }
    // Balls by the band of 64 rows they reach, so that each row visits only its own.
    constexpr int kBand = 64;
    std::vector<std::vector<int>> bands(static_cast<std::size_t>((h + kBand - 1) / kBand));
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const double reach = 8 * balls[i].r;
        const int b0 = std::clamp(static_cast<int>(std::floor((balls[i].c.y - reach) / kBand)), 0,
                                  static_cast<int>(bands.size()) - 1);
        const int b1 = std::clamp(static_cast<int>(std::floor((balls[i].c.y + reach) / kBand)), 0,
                                  static_cast<int>(bands.size()) - 1);
        for (int b = b0; b <= b1; ++b) bands[static_cast<std::size_t>(b)].push_back(static_cast<int>(i));
    }
    std::vector<double> field(static_cast<std::size_t>(w)), mix(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        std::fill(field.begin(), field.end(), 0.0);
        std::fill(mix.begin(), mix.end(), 0.0);
        const double cy = y + 0.5;
        for (int i : bands[static_cast<std::size_t>(y / kBand)]) {
            const Ball& b = balls[static_cast<std::size_t>(i)];
            const double reach = 8 * b.r, dy = cy - b.c.y;
            if (std::fabs(dy) > reach) continue;
            const double half = std::sqrt(reach * reach - dy * dy);
            const int x0 = std::max(0, static_cast<int>(std::floor(b.c.x - half)));
            const int x1 = std::min(w - 1, static_cast<int>(std::ceil(b.c.x + half)));
            for (int x = x0; x <= x1; ++x) {
                const double dx = x + 0.5 - b.c.x;
                const double f = b.r * b.r / std::max(0.25, dx * dx + dy * dy);
                field[static_cast<std::size_t>(x)] += f;
                for (int c = 0; c < 3; ++c) mix[static_cast<std::size_t>(x) * 3 + c] += f * b.colour[c];
            }
        }
        std::uint8_t* row = picture.row(y);
        for (int x = 0; x < w; ++x) {
            const double f = field[static_cast<std::size_t>(x)];
            if (!(f >= 1)) continue;
            const double* m = &mix[static_cast<std::size_t>(x) * 3];
            SetPixel(row + x * 4, RoundToByte(m[0] / f), RoundToByte(m[1] / f), RoundToByte(m[2] / f), mode);
        }
    }
    return true;
}

bool Fibers(const kit::ImageView& picture, const EffectValues& v) {
    const std::uint64_t key = SeedKey(v[3], 59);
    const double period = 100.0 / v[4];
    const double length = std::max(1, v[5]);
    const int band = std::max(1, v[6]);
    const double variation = v[12] / 100.0, strength = v[7] / 25.0 * v[11] / 100.0;
    const Bgr colour = ColourOf(v, 8);
    const PaintMode mode = ModeOf(v[16]);
    std::vector<double> profile(static_cast<std::size_t>(picture.width));
    for (int x = 0; x < picture.width; ++x)
        profile[static_cast<std::size_t>(x)] = ValueNoise(key, -1, (x + 0.5) / period);
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            const double along = ValueNoise(key ^ 0x46494245ull, x / band, (y + 0.5) / length);
            const double t = profile[static_cast<std::size_t>(x)] * (1 - variation) + along * variation;
            PaintPixel(row + x * 4, colour, t * strength, mode);
        }
    }
    return true;
}

}  // namespace orv::script
