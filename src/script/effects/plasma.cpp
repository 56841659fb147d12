// Plasma generators.
//
//   5 "Plasma"           diamond-square midpoint displacement. The lattice has square cells of
//                        side S, the smallest power of two at least a quarter of the longer
//                        side, covering the picture; its corners take uniform values 0..1, then
//                        every halving of the step sets the centres and the edge midpoints to
//                        the mean of their neighbours plus a uniform displacement of +-A / 2,
//                        A = 0.5 at the first step and multiplied by roughness / 2 at each
//                        next one (roughness t / 100, value 4: 1 halves A each time, 0 gives a
//                        smooth blend of the corners, above 2 the fine detail wins). Values are
//                        held to 0..1. Flag (12): 0 three independent fields for R, G and B,
//                        1 one field as a ramp from black to the colour (5..7); mode (11).
//   55 "Fractal Plasma"  the same with roughness 1; flag (11): 0 grey, 1 the ramp toward the
//                        colour (4..6); mode (10).
//   24 "Sine Plasma"     v = [sin(2 pi fx x / W) + sin(2 pi fy y / H) + sin(2 pi (fx x / W + fy
//                        y / H) / 2) + sin(2 pi (fx + fy) r / (2 L))] / 4, r the distance from
//                        the picture centre and L the longer side; channel c (0 R, 1 G, 2 B) =
//                        (127.5 + 127.5 sin(pi (v a / 50 + phi / 180 + 2 c / 3))) x colour / 255;
//                        fx, fy (3, 4), a (5), phi (6), colour (7..9), mode (13).
//
// Every lattice value is a pure function of the seed (value 3), the field and its place, and
// each pass's points depend only on the passes before, so the rows of a pass are shared out.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "script/effects/effects.h"
#include "script/effects/pixels.h"

namespace orv::script {

namespace {

class PlasmaField {
  public:
    PlasmaField(int width, int height) {
        const int longer = std::max(width, height);
        while (step_ * 4 < longer) step_ *= 2;
        columns_ = std::max(1, (width - 1 + step_ - 1) / step_) * step_ + 1;
        rows_ = std::max(1, (height - 1 + step_ - 1) / step_) * step_ + 1;
        values_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    }

    // The rows of each pass are shared out over the executor: a pass reads only points set
    // by the passes before it.
    void Build(std::uint64_t key, double roughness) {
        std::vector<std::uint64_t> corner(static_cast<std::size_t>(columns_)), shift(corner.size());
        for (int x = 0; x < columns_; ++x) {
            corner[static_cast<std::size_t>(x)] = kit::LatticeColumn(key, x);
            shift[static_cast<std::size_t>(x)] = kit::LatticeColumn(key ^ 0xD15Cull, x);
        }
        auto displaced = [&shift](int x, std::uint64_t row, double mean, double amplitude) {
            return static_cast<float>(
                mean + (kit::LatticeUniformOf(shift[static_cast<std::size_t>(x)], row) - 0.5) * amplitude);
        };
        // Rows first, first + every, ... below rows_, each through row(y).
        auto rowsOf = [this](int first, int every, const auto& row) {
            const int count = first < rows_ ? (rows_ - 1 - first) / every + 1 : 0;
            kit::ParallelFor(count, 8, [&](int begin, int end) {
                for (int r = begin; r < end; ++r) row(first + r * every);
            });
        };
        rowsOf(0, step_, [&](int y) {
            const std::uint64_t row = kit::LatticeRow(y);
            for (int x = 0; x < columns_; x += step_)
                At(x, y) = static_cast<float>(kit::LatticeUniformOf(corner[static_cast<std::size_t>(x)], row));
        });
        double amplitude = 0.5;
        for (int s = step_; s > 1; s /= 2, amplitude *= roughness / 2) {
            const int half = s / 2;
            rowsOf(half, s, [&](int y) {
                const std::uint64_t row = kit::LatticeRow(y);
                for (int x = half; x < columns_; x += s) {
                    const double mean = (At(x - half, y - half) + At(x + half, y - half) + At(x - half, y + half) +
                                         At(x + half, y + half)) /
                        4.0;
                    At(x, y) = displaced(x, row, mean, amplitude);
                }
            });
            rowsOf(0, half, [&](int y) {
                const std::uint64_t row = kit::LatticeRow(y);
                for (int x = (y / half) % 2 == 0 ? half : 0; x < columns_; x += s) {
                    double sum = 0;
                    int n = 0;
                    if (x >= half) sum += At(x - half, y), ++n;
                    if (x + half < columns_) sum += At(x + half, y), ++n;
                    if (y >= half) sum += At(x, y - half), ++n;
                    if (y + half < rows_) sum += At(x, y + half), ++n;
                    At(x, y) = displaced(x, row, sum / n, amplitude);
                }
            });
        }
    }

    // The field at pixel (x, y) as a byte.
    std::uint8_t Byte(int x, int y) const {
        return RoundToByte(std::clamp(static_cast<double>(values_[Index(x, y)]), 0.0, 1.0) * 255);
    }

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
    }
    float& At(int x, int y) { return values_[Index(x, y)]; }

    int step_ = 1, columns_ = 1, rows_ = 1;
    std::vector<float> values_;
};

// One field drawn grey, or as the ramp from black to the colour.
void DrawField(const kit::ImageView& picture, const PlasmaField& f, bool tinted, Bgr colour, PaintMode mode) {
    EachRow(picture, [&](int y) {
        std::uint8_t* row = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            const int g = f.Byte(x, y);
            if (tinted)
                SetPixel(row + x * 4, static_cast<std::uint8_t>((g * colour.b + 127) / 255),
                         static_cast<std::uint8_t>((g * colour.g + 127) / 255),
                         static_cast<std::uint8_t>((g * colour.r + 127) / 255), mode);
            else
                SetPixel(row + x * 4, static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g),
                         static_cast<std::uint8_t>(g), mode);
        }
    });
}

}  // namespace

bool Plasma(const kit::ImageView& picture, const EffectValues& v) {
    const std::uint64_t key = SeedKey(v[3], 5);
    const double roughness = v[4] / 100.0;
    const PaintMode mode = ModeOf(v[11]);
    PlasmaField field(picture.width, picture.height);
    if (v[12] != 0) {
        field.Build(key, roughness);
        DrawField(picture, field, true, ColourOf(v, 5), mode);
        return true;
    }
    for (int c = 0; c < 3; ++c) {
        field.Build(kit::ItemKey(key, static_cast<std::uint64_t>(c)), roughness);
        EachRow(picture, [&](int y) {
            std::uint8_t* row = picture.row(y);
            for (int x = 0; x < picture.width; ++x) row[x * 4 + (kRed - c)] = field.Byte(x, y);
        });
    }
    if (mode == PaintMode::Replace)
        EachRow(picture, [&](int y) {
            for (int x = 0; x < picture.width; ++x) picture.row(y)[x * 4 + kAlpha] = 255;
        });
    return true;
}

bool FractalPlasma(const kit::ImageView& picture, const EffectValues& v) {
    PlasmaField field(picture.width, picture.height);
    field.Build(SeedKey(v[3], 55), 1.0);
    DrawField(picture, field, v[11] != 0, ColourOf(v, 4), ModeOf(v[10]));
    return true;
}

bool SinePlasma(const kit::ImageView& picture, const EffectValues& v) {
    const double fx = v[3], fy = v[4], a = v[5], phase = v[6] / 180.0;
    const double w = picture.width, h = picture.height, longer = std::max(w, h);
    const Bgr colour = ColourOf(v, 7);
    const PaintMode mode = ModeOf(v[13]);
    EachRow(picture, [&](int y) {
        std::uint8_t* row = picture.row(y);
        const double py = y + 0.5;
        for (int x = 0; x < picture.width; ++x) {
            const double px = x + 0.5;
            const double r = std::hypot(px - w / 2, py - h / 2);
            const double u = fx * px / w, t = fy * py / h;
            const double value =
                (std::sin(2 * std::numbers::pi * u) + std::sin(2 * std::numbers::pi * t) +
                 std::sin(std::numbers::pi * (u + t)) + std::sin(2 * std::numbers::pi * (fx + fy) * r / (2 * longer))) /
                4;
            std::uint8_t out[3];  // R, G, B
            for (int c = 0; c < 3; ++c) {
                const double level =
                    127.5 + 127.5 * std::sin(std::numbers::pi * (value * a / 50 + phase + 2.0 * c / 3));
                out[c] = RoundToByte(level * colour[kRed - c] / 255);
            }
            SetPixel(row + x * 4, out[2], out[1], out[0], mode);
        }
    });
    return true;
}

}  // namespace orv::script
