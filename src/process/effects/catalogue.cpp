// The catalogue table and the dispatch.
#include "process/effects/catalogue.h"

#include <array>

#include "kit/named_table.h"
#include "layers/layer_table.h"
#include "process/effects/families.h"
#include "process/processing.h"

namespace orv::effects {

namespace {

// Ties each host-visible name to a handler, and the wrapper type around the handler decides which
// effects::Run overload executes it. Renaming an entry makes calls with the old name do nothing.
// Near-identical names are separate effects: "Wave" is a TransformForm and "Waves" a
// ScriptTwoPass. Some handlers serve several names, such as BackgroundsSteps, and the dispatch
// passes them the context and the form but not the entry. Too many entries for kEffectCount fail
// to compile, while too few would leave default entries at the end, which hasHandler can reveal.
constexpr std::array<CatalogueEntry, kEffectCount> kCatalogue{{
    {"Charcoal", Sequence{CharcoalSteps}},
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
    {"Colorize", ScriptForm{ColorizeCall}},
    {"Adjust HSV", ScriptForm{AdjustHsvCall}},
    {"Duotone", LayerInPlace{DuotoneEffect}},
    {"Grayscale", Sequence{GrayscaleSteps}},
    {"Negative", RgbForm{NegativeEffect, nullptr}},
    {"Posterize", RgbForm{PosterizeEffect, nullptr}},
    {"Solarize", RgbForm{SolarizeEffect, nullptr}},
    {"Threshold", LayerInPlace{ThresholdEffect}},
    {"Tint", LayerInPlace{TintEffect}},
    {"Watercolor Tint", RgbForm{nullptr, WatercolorTintEffect}},
    {"Elliptical", TransformForm{EllipticalTransform}},
    {"Lens", TransformForm{LensTransform}},
    {"Marble", TransformForm{MarbleTransform}},
    {"Offset", TransformForm{OffsetTransform}},
    {"Perspective", Sequence{PerspectiveSteps}},
    {"Warp", Sequence{WarpSteps}},
    {"Pinch", TransformForm{PinchTransform}},
    {"Ripple", TransformForm{RippleTransform}},
    {"Spin", TransformForm{SpinTransform}},
    {"Spin Wave", TransformForm{SpinWaveTransform}},
    {"Wave", TransformForm{WaveTransform}},
    {"Wow", TransformForm{WowTransform}},
    {"Zig Zag", TransformForm{ZigZagTransform}},
    {"Twirl", ScriptTwoPass{TwirlCall}},
    {"Sine Distortion", ScriptTwoPass{SineDistortionCall}},
    {"Kaleidoscope", ScriptTwoPass{KaleidoscopeCall}},
    {"Scratch", ScriptTwoPass{ScratchCall}},
    {"Waves", ScriptTwoPass{WavesCall}},
    {"Divider", ScriptTwoPass{DividerCall}},
    {"Carpet", ScriptTwoPass{CarpetCall}},
    {"Glass", ScriptTwoPass{GlassCall}},
    {"Voxel", ScriptTwoPass{VoxelCall}},
    {"Zoom", ScriptTwoPass{ZoomCall}},
    {"Rotate", ScriptTwoPass{RotateCall}},
    {"Horizontal Flip", LayerInPlace{HorizontalFlipEffect}},
    {"Vertical Flip", LayerInPlace{VerticalFlipEffect}},
    {"Tilt", ScriptTwoPass{TiltCall}},
    {"Seamless", ScriptTwoPass{SeamlessCall}},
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
    {"Frosted Glass", TransformForm{FrostedGlassTransform, 0}},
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
    {"Edge", ScriptForm{EdgeCall}},
    {"Bump", ScriptForm{BumpCall}},
    {"Emboss2", ScriptForm{Emboss2Call}},
    {"Maximum", ScriptForm{MaximumCall}},
    {"Minimum", ScriptForm{MinimumCall}},
    {"Lines", ScriptForm{LinesCall}},
    {"Points", ScriptForm{PointsCall}},
    {"Circles", ScriptForm{CirclesCall}},
    {"Rectangles", ScriptForm{RectanglesCall}},
    {"Splines", ScriptForm{SplinesCall}},
    {"Worms", ScriptForm{WormsCall}},
    {"Fibers", ScriptForm{FibersCall}},
    {"Trees", ScriptForm{TreesCall}},
    {"Generate Noise", ScriptForm{GenerateNoiseCall}},
    {"Blobs", ScriptForm{BlobsCall}},
    {"Plasma", ScriptForm{PlasmaCall}},
    {"Sine Plasma", ScriptForm{SinePlasmaCall}},
    {"Fractal Plasma", ScriptForm{FractalPlasmaCall}},
    {"Generate Perlin Noise", ScriptForm{GeneratePerlinNoiseCall}},
    {"Pattern", ScriptForm{PatternCall}},
    {"Backgrounds Material", Sequence{BackgroundsSteps}},
    {"Backgrounds Nature", Sequence{BackgroundsSteps}},
    {"Backgrounds Surface", Sequence{BackgroundsSteps}},
    {"Backgrounds Other", Sequence{BackgroundsSteps}},
    {"Texturize Emboss Material", Sequence{TexturizeEmbossSteps}},
    {"Texturize Emboss Nature", Sequence{TexturizeEmbossSteps}},
    {"Texturize Emboss Surface", Sequence{TexturizeEmbossSteps}},
    {"Texturize Emboss Other", Sequence{TexturizeEmbossSteps}},
    {"Texturize Bump Material", Sequence{TexturizeBumpSteps}},
    {"Texturize Bump Nature", Sequence{TexturizeBumpSteps}},
    {"Texturize Bump Surface", Sequence{TexturizeBumpSteps}},
    {"Texturize Bump Other", Sequence{TexturizeBumpSteps}},
    {"Displacement Bump Material", Sequence{DisplacementBumpSteps}},
    {"Displacement Bump Nature", Sequence{DisplacementBumpSteps}},
    {"Displacement Bump Surface", Sequence{DisplacementBumpSteps}},
    {"Displacement Bump Other", Sequence{DisplacementBumpSteps}},
}};

// An entry's handler is set (an RgbForm one of its two).
struct HasHandler {
    // There is one overload for each form, and std::visit needs a match for every alternative of
    // the variant, so a new form without a test here does not compile.
    bool operator()(const FilterToDst& f) const { return f.run != nullptr; }
    bool operator()(const LayerInPlace& f) const { return f.run != nullptr; }
    // Comparing the two tests with != is an exclusive or: one pointer set gives true, while both
    // set or both null give false. An entry with both would leave it unclear whether the effect
    // works in place or into a destination.
    bool operator()(const RgbForm& f) const { return (f.inPlace != nullptr) != (f.toDst != nullptr); }
    bool operator()(const TransformForm& f) const { return f.add != nullptr; }
    bool operator()(const ScriptForm& f) const { return f.call != nullptr; }
    bool operator()(const ScriptTwoPass& f) const { return f.call != nullptr; }
    bool operator()(const Sequence& f) const { return f.run != nullptr; }
};

}  // namespace

// The span points into the constant table, which lives as long as the program, so callers may keep
// it and nothing is copied.
std::span<const CatalogueEntry> EffectCatalogue() { return kCatalogue; }

// Checks that a pointer is set and does not run the effect, so it can be called on table entries
// without an engine state.
bool CatalogueEntry::hasHandler() const { return std::visit(HasHandler{}, handler); }

// The names are distinct (the catalogue test holds them to it), so the first match is the
// only one.
const CatalogueEntry* FindEffect(const char* name) { return kit::FindNamed(kCatalogue, name); }

}  // namespace orv::effects

namespace orv {

namespace {

// Releases both 24-bit buffers when the call ends, on every path.
struct Release24 {
    // A reference, so the guard must not outlive the engine state; as a local of ImageProcess it
    // ends with the call.
    EngineState& s;
    ~Release24() {
        // Being in a destructor, this also runs while an exception from an effect unwinds through
        // ImageProcess. What an effect leaves in the 24-bit buffers is therefore gone by the next
        // call, and an effect cannot use them to hand pixels to a later one.
        s.processing.SrcBuffer24.reset();
        s.processing.DstBuffer24.reset();
    }
};

}  // namespace

// Runs one effect chosen by name: converts the host values, checks that there is something to work
// on, finds the catalogue entry and passes its handler to the matching Run. The checks before the
// dispatch end in a plain return, so the caller gets no sign from this function whether the name
// was unknown, a buffer was not ready or the effect ran.
void ImageProcess(EngineState& s, const HostEffectValues& values) {
    // Comes before the image size is checked, so the conversion has to accept a width or height of
    // 0.
    const EffectArgs args = ConvertArguments(values, s.ImageWidth, s.ImageHeight);
    // Both 32-bit buffers are required for all effects, even those that work in place. The release
    // guard does not exist yet at this point, so a return here leaves the 24-bit buffers as they
    // are.
    if (!Buffer32Ready(s, s.processing.SrcBuffer32) || !Buffer32Ready(s, s.processing.DstBuffer32)) return;
    // From here on each way out releases the 24-bit buffers, including the early returns below.
    Release24 release{s};
    // The handlers can count on a picture with positive sides and on an existing current slot.
    if (s.ImageWidth <= 0 || s.ImageHeight <= 0 || CurrentImageSlot(s) == nullptr) return;
    const effects::CatalogueEntry* entry = effects::FindEffect(values.EffectName);
    // An unknown name stops here, before a context is made and before any effect code runs.
    if (entry == nullptr) return;
    // Declared after args and the guard, and locals are destroyed in reverse order, so the context
    // is gone before the guard releases the buffers and before the arguments end.
    effects::EffectContext context(s, args);
    // The generic lambda is compiled once for each form, and overload resolution then picks Run by
    // the type of the form. "Motion Blur" holds a FilterToDst, so it goes to the Run for that
    // type, while "Twirl" goes to the one for ScriptTwoPass. A new form needs its own Run overload
    // as well as a test in HasHandler, or the build fails.
    std::visit([&](const auto& form) { effects::Run(context, form); }, entry->handler);
}

}  // namespace orv
