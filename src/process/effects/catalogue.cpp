// The catalogue table and the dispatch.
#include "process/effects/catalogue.h"

#include <array>

#include "kit/named_table.h"
#include "layers/layer_table.h"
#include "process/effects/families.h"
#include "process/processing.h"

namespace orv::effects {

namespace {

// Forms without a handler: the families still to be built.
constexpr LayerInPlace kLaterInPlace{};
constexpr TransformForm kLaterTransform{};
constexpr ScriptForm kLaterScript{};
constexpr ScriptTwoPass kLaterTwoPass{};
constexpr Sequence kLaterSequence{};

constexpr std::array<CatalogueEntry, kEffectCount> kCatalogue{{
    {"Charcoal", kLaterSequence},
    {"Oil Paint", RgbForm{nullptr, OilPaintEffect}},
    {"Stipple", RgbForm{nullptr, StippleEffect}},
    {"Blur", FilterToDst{BlurEffect}},
    {"Blur More", FilterToDst{BlurMoreEffect}},
    {"Gaussian Blur", FilterToDst{GaussianBlurEffect}},
    {"Motion Blur", FilterToDst{MotionBlurEffect}},
    {"Radial Blur", FilterToDst{RadialBlurEffect}},
    {"Zoom Blur", FilterToDst{ZoomBlurEffect}},
    {"Brightness and Contrast", LayerInPlace{BrightnessContrastEffect}},
    {"Brightness Histogram Equalize", LayerInPlace{BrightnessHistogramEqualizeEffect}},
    {"Brightness Histogram Stretch", LayerInPlace{BrightnessHistogramStretchEffect}},
    {"Brightness Histogram Stretch HSL", LayerInPlace{BrightnessHistogramStretchHSLEffect}},
    {"Gamma", LayerInPlace{GammaEffect}},
    {"Histogram Equalize", LayerInPlace{HistogramEqualizeEffect}},
    {"Histogram Stretch", LayerInPlace{HistogramStretchEffect}},
    {"Colorize", kLaterScript},
    {"Adjust HSV", kLaterScript},
    {"Duotone", LayerInPlace{DuotoneEffect}},
    {"Grayscale", Sequence{GrayscaleSteps}},
    {"Negative", RgbForm{NegativeEffect, nullptr}},
    {"Posterize", RgbForm{PosterizeEffect, nullptr}},
    {"Solarize", RgbForm{SolarizeEffect, nullptr}},
    {"Threshold", LayerInPlace{ThresholdEffect}},
    {"Tint", LayerInPlace{TintEffect}},
    {"Watercolor Tint", RgbForm{nullptr, WatercolorTintEffect}},
    {"Elliptical", kLaterTransform},
    {"Lens", kLaterTransform},
    {"Marble", kLaterTransform},
    {"Offset", kLaterTransform},
    {"Perspective", kLaterSequence},
    {"Warp", kLaterSequence},
    {"Pinch", kLaterTransform},
    {"Ripple", kLaterTransform},
    {"Spin", kLaterTransform},
    {"Spin Wave", kLaterTransform},
    {"Wave", kLaterTransform},
    {"Wow", kLaterTransform},
    {"Zig Zag", kLaterTransform},
    {"Twirl", kLaterTwoPass},
    {"Sine Distortion", kLaterTwoPass},
    {"Kaleidoscope", kLaterTwoPass},
    {"Scratch", kLaterTwoPass},
    {"Waves", kLaterTwoPass},
    {"Divider", kLaterTwoPass},
    {"Carpet", kLaterTwoPass},
    {"Glass", kLaterTwoPass},
    {"Voxel", kLaterTwoPass},
    {"Zoom", kLaterTwoPass},
    {"Rotate", kLaterTwoPass},
    {"Horizontal Flip", kLaterInPlace},
    {"Vertical Flip", kLaterInPlace},
    {"Tilt", kLaterTwoPass},
    {"Seamless", kLaterTwoPass},
    {"Despeckle", LayerInPlace{DespeckleEffect}},
    {"Dust and Scratches", Sequence{DustAndScratchesSteps}},
    {"Add Gaussian Noise", LayerInPlace{AddGaussianNoiseEffect}},
    {"Add Negative Exponential Noise", LayerInPlace{AddNegativeExpNoiseEffect}},
    {"Add Rayleigh Noise", LayerInPlace{AddRayleighNoiseEffect}},
    {"Add Uniform Noise", LayerInPlace{AddUniformNoiseEffect}},
    {"Halftone", RgbForm{HalftoneEffect, nullptr}},
    {"Mosaic", LayerInPlace{MosaicEffect}},
    {"Color Noise", RgbForm{ColorNoiseEffect, nullptr}},
    {"Hugo Noise", Sequence{HugoNoiseSteps}},
    {"Perlin Noise", Sequence{PerlinNoiseSteps}},
    {"Sharpen", RgbForm{nullptr, SharpenEffect}},
    {"Sharpen More", RgbForm{nullptr, SharpenMoreEffect}},
    {"Unsharp Mask", Sequence{UnsharpMaskSteps}},
    {"Bevel", RgbForm{BevelEffect, nullptr}},
    {"Crackle", RgbForm{nullptr, CrackleEffect}},
    {"Drop Shadow", Sequence{DropShadowSteps}},
    {"Emboss", Sequence{EmbossSteps}},
    {"Fingerprint", Sequence{FingerprintSteps}},
    {"Frosted Glass", TransformForm{nullptr, 0}},
    {"Gausy", RgbForm{nullptr, GausyEffect}},
    {"Scribble", RgbForm{nullptr, ScribbleEffect}},
    {"Edge2", Sequence{Edge2Steps}},
    {"Arithmetic Mean", FilterToDst{ArithmeticMeanEffect}},
    {"Geometric Mean", FilterToDst{GeometricMeanEffect}},
    {"Harmonic Mean", FilterToDst{HarmonicMeanEffect}},
    {"Maximum2", FilterToDst{Maximum2Effect}},
    {"Minimum2", FilterToDst{Minimum2Effect}},
    {"Midpoint", FilterToDst{MidpointEffect}},
    {"Median", FilterToDst{MedianEffect}},
    {"Deinterlace", LayerInPlace{DeinterlaceEffect}},
    {"Edge", kLaterScript},
    {"Bump", kLaterScript},
    {"Emboss2", kLaterScript},
    {"Maximum", kLaterScript},
    {"Minimum", kLaterScript},
    {"Lines", kLaterScript},
    {"Points", kLaterScript},
    {"Circles", kLaterScript},
    {"Rectangles", kLaterScript},
    {"Splines", kLaterScript},
    {"Worms", kLaterScript},
    {"Fibers", kLaterScript},
    {"Trees", kLaterScript},
    {"Generate Noise", kLaterScript},
    {"Blobs", kLaterScript},
    {"Plasma", kLaterScript},
    {"Sine Plasma", kLaterScript},
    {"Fractal Plasma", kLaterScript},
    {"Generate Perlin Noise", kLaterScript},
    {"Pattern", kLaterScript},
    {"Backgrounds Material", kLaterSequence},
    {"Backgrounds Nature", kLaterSequence},
    {"Backgrounds Surface", kLaterSequence},
    {"Backgrounds Other", kLaterSequence},
    {"Texturize Emboss Material", kLaterSequence},
    {"Texturize Emboss Nature", kLaterSequence},
    {"Texturize Emboss Surface", kLaterSequence},
    {"Texturize Emboss Other", kLaterSequence},
    {"Texturize Bump Material", kLaterSequence},
    {"Texturize Bump Nature", kLaterSequence},
    {"Texturize Bump Surface", kLaterSequence},
    {"Texturize Bump Other", kLaterSequence},
    {"Displacement Bump Material", kLaterSequence},
    {"Displacement Bump Nature", kLaterSequence},
    {"Displacement Bump Surface", kLaterSequence},
    {"Displacement Bump Other", kLaterSequence},
}};

struct HasHandler {
    bool operator()(const FilterToDst& f) const { return f.run != nullptr; }
    bool operator()(const LayerInPlace& f) const { return f.run != nullptr; }
    bool operator()(const RgbForm& f) const { return f.inPlace != nullptr || f.toDst != nullptr; }
    bool operator()(const TransformForm& f) const { return f.add != nullptr; }
    bool operator()(const ScriptForm& f) const { return f.call != nullptr; }
    bool operator()(const ScriptTwoPass& f) const { return f.call != nullptr; }
    bool operator()(const Sequence& f) const { return f.run != nullptr; }
};

}  // namespace

bool CatalogueEntry::built() const { return std::visit(HasHandler{}, handler); }

std::span<const CatalogueEntry> EffectCatalogue() { return kCatalogue; }

// The names are distinct (the catalogue test holds them to it), so the first match is the
// only one.
const CatalogueEntry* FindEffect(const char* name) { return kit::FindNamed(kCatalogue, name); }

}  // namespace orv::effects

namespace orv {

namespace {

// Releases both 24-bit buffers when the call ends, on every path.
struct Release24 {
    EngineState& s;
    ~Release24() {
        s.processing.SrcBuffer24.reset();
        s.processing.DstBuffer24.reset();
    }
};

}  // namespace

void ImageProcess(EngineState& s, const HostEffectValues& values) {
    const EffectArgs args = ConvertArguments(values, s.ImageWidth, s.ImageHeight);
    if (!Buffer32Ready(s, s.processing.SrcBuffer32) || !Buffer32Ready(s, s.processing.DstBuffer32)) return;
    Release24 release{s};
    if (s.ImageWidth <= 0 || s.ImageHeight <= 0 || CurrentImageSlot(s) == nullptr) return;
    const effects::CatalogueEntry* entry = effects::FindEffect(values.EffectName);
    if (entry == nullptr) return;
    effects::EffectContext context(s, args);
    std::visit([&](const auto& form) { effects::Run(context, form); }, entry->handler);
}

}  // namespace orv
