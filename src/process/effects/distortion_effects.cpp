// Distortions of the kit: the transforms added to the transform list (TransformForm), the two
// corner warps through the polygon warp, and the two mirror images of the layer.
//
// L is the longer side; cx(P) and cy(P) the centre offsets of a percentage (-W .. W, 50 the
// middle: process/distortion_values.h). A strength "% of L" is Trunc(P x 0.01 x L); angles
// run from -180 to 180 degrees as P runs from 0 to 100. N10 is the edge mode where it is
// passed.
#include <algorithm>

#include "kit/distort/polygon_warp.h"
#include "kit/geometry.h"
#include "kit/random_keys.h"
#include "layers/transfer.h"
#include "process/distortion_values.h"
#include "process/effects/families.h"

namespace orv::effects {

namespace {

int Longer(const EffectArgs& a) { return std::max(a.W, a.H); }
int ShareOfLonger(const EffectArgs& a, double percent) { return Trunc(percent * 0.01 * Longer(a)); }
int Cx(const EffectArgs& a, double percent) { return CentreOffset(a.W, percent); }
int Cy(const EffectArgs& a, double percent) { return CentreOffset(a.H, percent); }
// A turn of -180 .. 180 degrees.
int Angle(double percent) { return Trunc(percent * 0.01 * 360 - 180); }

}  // namespace

bool EllipticalTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddElliptical(a.W, a.H, Trunc(a.P1() * 0.01 * a.W), Trunc(a.P2() * 0.01 * a.H), 0, 0, a.N10);
}

bool LensTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddLens(a.W, a.H, ShareOfLonger(a, a.P1()), 0, 0);
}

// Each value is stored as a float before it is passed on.
bool MarbleTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddMarble(a.W, a.H, AsSingle(a.P1() * 0.01 * 5 + 0.5), AsSingle(a.P2() * 0.01 * 80 + 3),
                          AsSingle(a.P3() * 0.01 * 80 + 3));
}

bool OffsetTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddOffset(a.W, a.H, Cx(a, a.P1()), Cy(a, a.P2()), a.N10);
}

bool PinchTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddPinch(a.W, a.H, ShareOfLonger(a, a.P1()), Trunc(a.P2()), Cx(a, a.P3()), Cy(a, a.P4()));
}

bool RippleTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddRipple(a.W, a.H, ShareOfLonger(a, a.P1()), Trunc(a.P2()), Trunc(a.P3()), Cx(a, a.P4()),
                          Cy(a, a.P5()), a.N10);
}

bool SpinTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddSpin(a.W, a.H, ShareOfLonger(a, a.P1()), Angle(a.P2()), Cx(a, a.P3()), Cy(a, a.P4()));
}

bool SpinWaveTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddSpinWave(a.W, a.H, ShareOfLonger(a, a.P1()), Angle(a.P2()), Trunc(a.P3()), Cx(a, a.P4()),
                            Cy(a, a.P5()));
}

// The amplitude 0..20 px is stored as a float before it is passed on.
bool WaveTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddWave(a.W, a.H, AsSingle(a.P1() * 0.01 * 20), Trunc(a.P2()), a.N10);
}

bool WowTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddWow(a.W, a.H, ShareOfLonger(a, a.P1()), a.N10);
}

bool ZigZagTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddZigZag(a.W, a.H, AsSingle(a.P1() * 0.01 * 20), Trunc(a.P2()), a.N10);
}

// Every call draws a fresh key from the kit generator, so the frost differs from call to call
// and repeats from the kit's start.
bool FrostedGlassTransform(const EffectArgs& a, kit::TransformList& list) {
    return list.AddRandom(a.W, a.H, Trunc(a.P1() * Single(0.5f)), kit::NextCallKey());
}

namespace {

using CornerFn = CornerWarp (*)(int width, int height, const std::array<double, 4>& percent);

// The destination becomes the colour with alpha 0; the source, drawn into the quadrilateral
// of the target corners with edges antialiased in 32 steps and bicubic sampling, lies over it.
void CornerWarpSteps(EffectContext& c, CornerFn corners) {
    const EffectArgs& a = c.args();
    const CornerWarp k = corners(a.W, a.H, {a.P1(), a.P2(), a.P3(), a.P4()});
    const kit::ImageView dst = c.Dst32();
    ClearRGBA32(c.state(), dst.data, dst.rowBytes, a.R, a.G, a.B, 0);
    if (kit::PolygonWarp(c.Src32(), dst, k.source, k.target, 32, 2)) c.Load32(dst.data);
}

}  // namespace

void PerspectiveSteps(EffectContext& c) { CornerWarpSteps(c, PerspectiveCorners); }
void WarpSteps(EffectContext& c) { CornerWarpSteps(c, WarpCorners); }

bool HorizontalFlipEffect(const EffectArgs&, const kit::ImageView& picture) { return kit::FlipHorizontal(picture); }
bool VerticalFlipEffect(const EffectArgs&, const kit::ImageView& picture) { return kit::FlipVertical(picture); }

}  // namespace orv::effects
