// Noise: added noise, impulse removal, halftone, mosaic, coloured noise and the two noise
// generators, which replace the layer's colour with a grey noise picture.
#include <algorithm>

#include "kit/channels.h"
#include "kit/noise/noise.h"
#include "process/effects/families.h"

namespace orv::effects {

namespace {

constexpr int kColourChannels = 7;

// The noise variance of the four "Add ... Noise" effects: Trunc(P1 x 200).
double NoiseAmount(const EffectArgs& a) { return Trunc(a.P1() * Single(200.0f)); }

// Cells of "Halftone" and "Mosaic": Trunc(P1 x 0.5), at least 1.
int CellOf(const EffectArgs& a) { return std::max(1, Trunc(a.P1() * Single(0.5f))); }

// Writes a grey plane made by `generate` into the layer's R, G, B.
template <class Generate>
void GreyPictureSteps(EffectContext& c, Generate generate) {
    kit::Buffer<std::uint8_t> grey = c.NewPlane(1);
    if (!c.AllocDst24()) return;
    const kit::ImageView g = c.View(grey, 1);
    const kit::ImageView planes[3] = {g, g, g};
    if (generate(g) && kit::CombineChannels(planes, c.Dst24())) c.Load24(c.Dst24().data);
    c.Free24();
}

}  // namespace

bool DespeckleEffect(const EffectArgs&, const kit::ImageView& picture) {
    return kit::Despeckle(picture, kColourChannels);
}

void DustAndScratchesSteps(EffectContext& c) {
    const EffectArgs& a = c.args();
    c.ReadLayerIntoSrc32();
    const int radius = std::max(2, Trunc(a.P1()));
    if (kit::DustAndScratches(c.Src32(), c.Dst32(), radius, Trunc(255 - a.P2() * 2.559), a.P3() * 0.01,
                              kColourChannels))
        c.Load32(c.Dst32().data);
}

bool AddGaussianNoiseEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::AddGaussianNoise(picture, NoiseAmount(a), 0, 0, a.F12, kColourChannels);
}

bool AddNegativeExpNoiseEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::AddNegativeExpNoise(picture, NoiseAmount(a), a.F12, kColourChannels);
}

bool AddRayleighNoiseEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::AddRayleighNoise(picture, NoiseAmount(a), a.F12, kColourChannels);
}

bool AddUniformNoiseEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::AddUniformNoise(picture, NoiseAmount(a), 0, 0, a.F12, kColourChannels);
}

bool HalftoneEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::Halftone(picture, CellOf(a), a.F12);
}

bool MosaicEffect(const EffectArgs& a, const kit::ImageView& picture) { return kit::Mosaic(picture, CellOf(a)); }

bool ColorNoiseEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::ColoredNoise(picture, a.Colour, Trunc(a.P1()), static_cast<std::uint32_t>(a.N10));
}

void HugoNoiseSteps(EffectContext& c) {
    const EffectArgs& a = c.args();
    const double octaves = AsSingle(a.P1() * 0.04 + 2);
    const double cells = AsSingle(10 - a.P2() * 0.1);
    const double persistence = AsSingle(1 - a.P3() * 0.01);
    GreyPictureSteps(c, [&](const kit::ImageView& g) { return kit::HugoNoise(g, Trunc(octaves), cells, persistence); });
}

void PerlinNoiseSteps(EffectContext& c) {
    const double persistence = AsSingle(1 - c.args().P1() * 0.01);
    GreyPictureSteps(c, [&](const kit::ImageView& g) { return kit::PerlinNoise(g, persistence); });
}

}  // namespace orv::effects
