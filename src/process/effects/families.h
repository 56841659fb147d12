// The handlers of the effect families: each turns the call's arguments into one kit
// operation's parameters (or runs the effect's own steps). The catalogue names them.
#pragma once

#include "process/effects/forms.h"

namespace orv::effects {

// Blurs (blur_effects.cpp), FilterToDst.
bool BlurEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
// A FilterToDst handler returns whether the destination holds a finished picture. On false, Run
// loads nothing and the layer keeps its pixels.
bool BlurMoreEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool GaussianBlurEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool MotionBlurEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool RadialBlurEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool ZoomBlurEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);

// Tone and colour on the layer (tone_effects.cpp), LayerInPlace.
bool BrightnessContrastEffect(const EffectArgs&, const kit::ImageView& picture);
// A LayerInPlace handler changes a copy of the current layer that Run has just read into the
// 32-bit source buffer. Returning false leaves the layer as it was, even if the copy is already
// altered.
bool BrightnessHistogramEqualizeEffect(const EffectArgs&, const kit::ImageView& picture);
bool BrightnessHistogramStretchEffect(const EffectArgs&, const kit::ImageView& picture);
bool BrightnessHistogramStretchHSLEffect(const EffectArgs&, const kit::ImageView& picture);
bool GammaEffect(const EffectArgs&, const kit::ImageView& picture);
bool HistogramEqualizeEffect(const EffectArgs&, const kit::ImageView& picture);
bool HistogramStretchEffect(const EffectArgs&, const kit::ImageView& picture);
bool DuotoneEffect(const EffectArgs&, const kit::ImageView& picture);
bool ThresholdEffect(const EffectArgs&, const kit::ImageView& picture);
bool TintEffect(const EffectArgs&, const kit::ImageView& picture);

// Colour through the 24-bit buffers (colour_effects.cpp), RgbForm, and "Grayscale".
bool NegativeEffect(const EffectArgs&, const kit::ImageView& picture);
// P1 is cut to a whole number of levels: a host value of 45 arrives as 4.5 and asks for 4.
bool PosterizeEffect(const EffectArgs&, const kit::ImageView& picture);
// Reads none of the arguments; the kit gets a fixed 0.
bool SolarizeEffect(const EffectArgs&, const kit::ImageView& picture);
// P1 becomes a fraction, 50 giving 0.5. F12 and F13 set their flag bits only when the low byte is
// exactly 1, so a host value of 257 counts as set and 2 does not.
bool WatercolorTintEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
// P1 is scaled to 15 and lowered by 1 before the cut towards zero, so 50 gives 6 (from 6.5) and 5
// gives 0 (from -0.25). P2 is scaled to 255, 50 giving 127. The flags are those of "Watercolor
// Tint".
bool OilPaintEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
// N11 is passed on as unsigned, so -1 arrives as 4294967295.
bool StippleEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
// Makes one grey plane from the 32-bit source and uses it for all three channels of the 24-bit
// destination. If that buffer can't be had, it returns with the layer unchanged.
void GrayscaleSteps(EffectContext&);

// Noise (noise_effects.cpp).
bool DespeckleEffect(const EffectArgs&, const kit::ImageView& picture);
// A handler that takes the context is simply called by Run, which loads and frees nothing for it.
// The steps must load their own result and release any 24-bit buffer they allocate.
void DustAndScratchesSteps(EffectContext&);
// This signature fits both LayerInPlace and the inPlace half of RgbForm, so the catalogue entry
// decides whether a handler sees 4-byte or 3-byte pixels. Check the entry before changing how a
// handler walks the picture.
bool AddGaussianNoiseEffect(const EffectArgs&, const kit::ImageView& picture);
bool AddNegativeExpNoiseEffect(const EffectArgs&, const kit::ImageView& picture);
bool AddRayleighNoiseEffect(const EffectArgs&, const kit::ImageView& picture);
bool AddUniformNoiseEffect(const EffectArgs&, const kit::ImageView& picture);
bool HalftoneEffect(const EffectArgs&, const kit::ImageView& picture);
bool MosaicEffect(const EffectArgs&, const kit::ImageView& picture);
bool ColorNoiseEffect(const EffectArgs&, const kit::ImageView& picture);
void HugoNoiseSteps(EffectContext&);
void PerlinNoiseSteps(EffectContext&);

// Sharpening (sharpen_effects.cpp).
bool SharpenEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool SharpenMoreEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
void UnsharpMaskSteps(EffectContext&);

// Relief, edges and texture (relief_effects.cpp). The light of "Emboss" and "Texturize
// Emboss": azimuth over a full turn of 6.28 and elevation over half a turn of 3.14 radians as
// P1, P2 run 0..100, each stored as a float.
double EmbossAzimuth(const EffectArgs&);
double EmbossElevation(const EffectArgs&);
bool BevelEffect(const EffectArgs&, const kit::ImageView& picture);
bool CrackleEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool GausyEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool ScribbleEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
void DropShadowSteps(EffectContext&);
void EmbossSteps(EffectContext&);
void FingerprintSteps(EffectContext&);
void Edge2Steps(EffectContext&);

// Rank and mean filters (rank_effects.cpp), FilterToDst, and "Deinterlace" (LayerInPlace).
bool ArithmeticMeanEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool GeometricMeanEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool HarmonicMeanEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool Maximum2Effect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool Minimum2Effect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool MidpointEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
bool MedianEffect(const EffectArgs&, const kit::ImageView& source, const kit::ImageView& destination);
// Unlike its neighbours it has no separate destination: the picture it is given is also the one
// loaded back.
bool DeinterlaceEffect(const EffectArgs&, const kit::ImageView& picture);

// The runner's filters and generators (ScriptForm) and distortions (ScriptTwoPass)
// (script_effects.cpp).
ScriptCall ColorizeCall(const EffectArgs&);
// These handlers only describe a run: the effect and its numbered values, of which the first
// `count` are set. They are called before the layer is read, so a result can depend on the
// arguments but not on the pixels.
ScriptCall AdjustHsvCall(const EffectArgs&);
ScriptCall EdgeCall(const EffectArgs&);
ScriptCall BumpCall(const EffectArgs&);
ScriptCall Emboss2Call(const EffectArgs&);
ScriptCall MaximumCall(const EffectArgs&);
ScriptCall MinimumCall(const EffectArgs&);
ScriptCall LinesCall(const EffectArgs&);
ScriptCall PointsCall(const EffectArgs&);
ScriptCall CirclesCall(const EffectArgs&);
ScriptCall RectanglesCall(const EffectArgs&);
ScriptCall SplinesCall(const EffectArgs&);
ScriptCall WormsCall(const EffectArgs&);
ScriptCall FibersCall(const EffectArgs&);
ScriptCall TreesCall(const EffectArgs&);
ScriptCall GenerateNoiseCall(const EffectArgs&);
ScriptCall BlobsCall(const EffectArgs&);
ScriptCall PlasmaCall(const EffectArgs&);
ScriptCall SinePlasmaCall(const EffectArgs&);
ScriptCall FractalPlasmaCall(const EffectArgs&);
ScriptCall GeneratePerlinNoiseCall(const EffectArgs&);
ScriptCall PatternCall(const EffectArgs&);
// The catalogue's form, not the signature, decides how a call is run: ScriptForm runs it once with
// red and blue swapped, ScriptTwoPass twice without a swap, first for alpha and then for colour.
// Both passes share one ScriptCall and therefore the same values.
ScriptCall TwirlCall(const EffectArgs&);
ScriptCall SineDistortionCall(const EffectArgs&);
ScriptCall KaleidoscopeCall(const EffectArgs&);
ScriptCall ScratchCall(const EffectArgs&);
ScriptCall WavesCall(const EffectArgs&);
ScriptCall DividerCall(const EffectArgs&);
ScriptCall CarpetCall(const EffectArgs&);
ScriptCall GlassCall(const EffectArgs&);
ScriptCall VoxelCall(const EffectArgs&);
ScriptCall ZoomCall(const EffectArgs&);
ScriptCall RotateCall(const EffectArgs&);
ScriptCall TiltCall(const EffectArgs&);
ScriptCall SeamlessCall(const EffectArgs&);

// Distortions of the kit (distortion_effects.cpp): TransformForm, the corner warps, the
// mirror images (LayerInPlace).
bool EllipticalTransform(const EffectArgs&, kit::TransformList&);
// P1 is a share of the longer side: 50 on an 800 x 600 image gives 400.
bool LensTransform(const EffectArgs&, kit::TransformList&);
// P1 of 0..100 maps to 0.5..5.5, and P2 and P3 to 3..83, so a slider at 0 still passes a value
// above zero.
bool MarbleTransform(const EffectArgs&, kit::TransformList&);
// P1 and P2 of 50 mean no shift; 0 and 100 shift by a whole width or height in opposite
// directions.
bool OffsetTransform(const EffectArgs&, kit::TransformList&);
bool PinchTransform(const EffectArgs&, kit::TransformList&);
bool RippleTransform(const EffectArgs&, kit::TransformList&);
// P2 of 50 is no turn, 0 is -180 degrees and 75 is 90. P3 and P4 place the centre.
bool SpinTransform(const EffectArgs&, kit::TransformList&);
// Takes its angle as "Spin" does, but P3 is a whole number of its own, which moves the centre to
// P4 and P5.
bool SpinWaveTransform(const EffectArgs&, kit::TransformList&);
// P1 of 25 gives an amplitude of 5 pixels; P2 is cut to a whole number.
bool WaveTransform(const EffectArgs&, kit::TransformList&);
bool WowTransform(const EffectArgs&, kit::TransformList&);
// Same arithmetic as WaveTransform, handed to a different kit transform.
bool ZigZagTransform(const EffectArgs&, kit::TransformList&);
// P1 is halved and then cut, so 7 gives 3. Each call uses up a key of the kit generator, so an
// added or dropped call changes the keys that later ones draw.
bool FrostedGlassTransform(const EffectArgs&, kit::TransformList&);
// What the warped picture doesn't cover ends up as R, G, B with alpha 0. If the polygon warp
// fails, the layer is not loaded.
void PerspectiveSteps(EffectContext&);
// Differs from PerspectiveSteps only in the function that turns P1..P4 into corners.
void WarpSteps(EffectContext&);
bool HorizontalFlipEffect(const EffectArgs&, const kit::ImageView& picture);
bool VerticalFlipEffect(const EffectArgs&, const kit::ImageView& picture);

// Texture and script-file effects (texture_effects.cpp).
void CharcoalSteps(EffectContext&);
// ScriptPath in the arguments is the host's own pointer, not a copy of the text, and is null by
// default.
void BackgroundsSteps(EffectContext&);
void TexturizeEmbossSteps(EffectContext&);
void TexturizeBumpSteps(EffectContext&);
void DisplacementBumpSteps(EffectContext&);

}  // namespace orv::effects
