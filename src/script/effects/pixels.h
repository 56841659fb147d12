// What the runner's effects share: byte order, rounding, luma, the host colour, the paint
// modes of the generators and their random streams.
#pragma once

#include <cmath>
#include <cstdint>

#include "kit/buffer.h"
#include "kit/counter_stream.h"
#include "kit/executor.h"
#include "kit/distort/whirl.h"
#include "kit/image_view.h"
#include "kit/picture_checks.h"
#include "script/effect_table.h"

namespace orv::script {

// Byte positions of a pixel as the runner sees it.
inline constexpr int kBlue = 0, kGreen = 1, kRed = 2, kAlpha = 3;

// floor(v + 0.5) held to 0..255 (not-a-number gives 0), always in double precision.
inline std::uint8_t RoundToByte(double v) { return kit::RoundToByte(v); }

// Y = (19595 R + 38470 G + 7471 B + 32768) >> 16 of a B, G, R pixel.
constexpr int Luma(const std::uint8_t* px) {
    return (19595 * px[kRed] + 38470 * px[kGreen] + 7471 * px[kBlue] + 32768) >> 16;
}

// The host colour of values first..first+2 (R, G, B) in the runner's order.
struct Bgr {
    std::uint8_t b = 0, g = 0, r = 0;
    constexpr std::uint8_t operator[](int i) const { return i == kBlue ? b : i == kGreen ? g : r; }
};
constexpr Bgr ColourOf(const EffectValues& v, int first) {
    return {static_cast<std::uint8_t>(v[static_cast<std::size_t>(first) + 2]),
            static_cast<std::uint8_t>(v[static_cast<std::size_t>(first) + 1]),
            static_cast<std::uint8_t>(v[static_cast<std::size_t>(first)])};
}

// A generator's mode value: 0 replaces (what it covers becomes opaque), every other value
// paints over the present pixels and keeps their alpha (12 is the one hosts pass).
enum class PaintMode { Replace, Over };
constexpr PaintMode ModeOf(int value) { return value == 0 ? PaintMode::Replace : PaintMode::Over; }

// Moves B, G, R toward the colour by w (0..1), and in Replace mode alpha toward 255 by w.
inline void PaintPixel(std::uint8_t* px, Bgr c, double w, PaintMode mode) {
    for (int k = 0; k < 3; ++k) px[k] = RoundToByte(px[k] + w * (c[k] - px[k]));
    if (mode == PaintMode::Replace) px[kAlpha] = RoundToByte(px[kAlpha] + w * (255 - px[kAlpha]));
}

// Writes a colour into B, G, R (alpha 255 in Replace mode, kept otherwise).
inline void SetPixel(std::uint8_t* px, std::uint8_t b, std::uint8_t g, std::uint8_t r, PaintMode mode) {
    px[kBlue] = b, px[kGreen] = g, px[kRed] = r;
    if (mode == PaintMode::Replace) px[kAlpha] = 255;
}

// The key of an effect's random streams: the seed value and the effect's number, so two
// effects given one seed draw unrelated things. Seed 0 is a seed like any other.
constexpr std::uint64_t SeedKey(int seed, int effect) {
    return kit::Mix64((static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 16) ^
                      static_cast<std::uint64_t>(effect));
}

// A random colour for a shape, from its stream.
inline Bgr RandomColour(kit::CounterStream& s) { return {s.Byte(), s.Byte(), s.Byte()}; }

// Calls row(y) for every row of the picture, the rows shared out over the kit's executor: for
// effects whose rows do not depend on one another.
template <class F>
void EachRow(const kit::ImageView& picture, F row) {
    kit::ParallelFor(picture.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) row(y);
    });
}

// A copy of a picture with rows packed, and its view.
struct PictureCopy {
    kit::Buffer<std::uint8_t> bytes;
    kit::ImageView view;

    explicit PictureCopy(const kit::ImageView& picture);
};

using kit::Radians;

}  // namespace orv::script
