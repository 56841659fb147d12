// Tone and colour on the current layer: LayerInPlace effects on SrcBuffer32.
//
// "Histogram Equalize", "Histogram Stretch" and "Threshold" pass channel mask 7, so alpha is
// kept: with all four channels a threshold makes every opaque pixel transparent whenever its
// upper value is below 255, and an equalisation spreads the layer's alpha values.
#include <algorithm>

#include "kit/colour/colour.h"
#include "process/effects/families.h"

namespace orv::effects {

namespace {

constexpr int kColourChannels = 7;

}  // namespace

bool BrightnessContrastEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::AdjustBrightnessContrast(picture, a.P1() * 0.01 * 2 - 1, a.P2() * 0.01 * 2 - 1);
}

bool BrightnessHistogramEqualizeEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::BrightnessHistogramEqualize(picture, Trunc(a.P1() * 2.559), Trunc(a.P2() * 2.559));
}

bool BrightnessHistogramStretchEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::BrightnessHistogramStretch(picture, a.P1(), a.P2());
}

bool BrightnessHistogramStretchHSLEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::BrightnessHistogramStretchHSL(picture, a.P1(), a.P2());
}

bool GammaEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::AdjustGamma(picture, a.P1() * 0.01 * 2);
}

bool HistogramEqualizeEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::HistogramEqualize(picture, Trunc(a.P1() * 2.559), Trunc(a.P2() * 2.559), kColourChannels);
}

bool HistogramStretchEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::HistogramStretch(picture, a.P1(), a.P2(), kColourChannels);
}

bool DuotoneEffect(const EffectArgs& a, const kit::ImageView& picture) {
    // Each byte held to 0..255, so that no value spills into its neighbour.
    auto byte = [](double p) { return static_cast<std::uint32_t>(std::clamp(Trunc(p), 0, 255)); };
    return kit::Duotone(picture, byte(a.P1()) | (byte(a.P2()) << 8) | (byte(a.P3()) << 16));
}

bool ThresholdEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::Threshold(picture, Trunc(a.P1() * kThresholdFactor), Trunc(a.P2() * kThresholdFactor), kColourChannels);
}

bool TintEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::AdjustTint(picture, Trunc(a.P1() * 0.01 * 360 - 180));
}

}  // namespace orv::effects
