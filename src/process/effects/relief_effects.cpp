// Relief, edges and texture: bevel, crackle, soft glow and scribble through the 24-bit
// buffers, and the effects of their own steps (emboss, fingerprint, edges, drop shadow).
#include <cstring>

#include "kit/channels.h"
#include "kit/grey.h"
#include "kit/relief/relief.h"
#include "process/effects/families.h"

namespace orv::effects {

// P1 becomes degrees, then a fraction of a turn, then radians: P1 = 25 gives 90 degrees and 1.57.
// With 6.28 for the full turn, P1 = 100 stops just short of two pi. The rounding to single comes
// last, after the whole product. "Texturize Emboss" uses this and the elevation too, so a change
// reaches both effects.
double EmbossAzimuth(const EffectArgs& a) { return AsSingle(a.P1() * 3.6 * (1.0 / 360) * 6.28); }
double EmbossElevation(const EffectArgs& a) { return AsSingle(a.P2() * 3.6 * (1.0 / 360) * 3.14); }

namespace {

// A grey plane combined into DstBuffer24 as R = G = B and loaded.
void LoadGrey(EffectContext& c, const kit::ImageView& grey) {
    const kit::ImageView planes[3] = {grey, grey, grey};
    if (kit::CombineChannels(planes, c.Dst24())) c.Load24(c.Dst24().data);
}

}  // namespace

bool BevelEffect(const EffectArgs& a, const kit::ImageView& picture) {
    // The factor 2.559 lets truncation reach the top of a byte: 100 gives 255.9 and so 255, while
    // 50 gives 127.
    return kit::Bevel(picture, Trunc(a.P1()), 3, 0, Trunc(a.P2() * 2.559), Trunc(a.P3() * 2.559), Trunc(a.P4() * 2.559),
                      Trunc(a.P5() * 2.559), Trunc(a.P6() * Single(5.0f)));
}

bool CrackleEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::Crackle(source, destination, a.N10, Trunc(a.P1()), a.F12);
}

// The three P values become fractions rounded to single, so 25 arrives as 0.25 and nothing is
// truncated.
bool GausyEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::Gauzy(source, destination, AsSingle(a.P1() * 0.01), AsSingle(a.P2() * 0.01), AsSingle(a.P3() * 0.01),
                      a.N10);
}

bool ScribbleEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    // F12 comes before the truncated P1 here, the reverse of the order "Crackle" takes them in.
    return kit::Scribble(source, destination, a.N10, a.F12, Trunc(a.P1()));
}

void EmbossSteps(EffectContext& c) {
    const EffectArgs& a = c.args();
    const double azimuth = EmbossAzimuth(a), elevation = EmbossElevation(a);
    const int depth = Trunc(a.P3() * Single(0.5f));
    // The plane is made before the 24-bit buffers because NewPlane can throw: at this point there
    // is nothing yet that Free24 would have to release.
    kit::Buffer<std::uint8_t> grey = c.NewPlane(1);
    if (c.AllocSrc24() && c.AllocDst24()) {
        const kit::ImageView g = c.View(grey, 1);
        // SrcBuffer24 serves twice, first as the source of the grey heights and then as the colour
        // that is shaded.
        if (kit::ToGrey8(c.Src24(), g) && kit::Emboss(g, azimuth, elevation, depth, c.Src24(), c.Dst24()))
            c.Load24(c.Dst24().data);
    }
    // Reached whether or not both allocations succeeded, so a buffer made before a failure is
    // released as well.
    c.Free24();
}

void FingerprintSteps(EffectContext& c) {
    const EffectArgs& a = c.args();
    const int ridges = Trunc(a.P1());
    const int sigma = Trunc(a.P2() * 0.1);
    kit::Buffer<std::uint8_t> input = c.NewPlane(1);
    kit::Buffer<std::uint8_t> output = c.NewPlane(1);
    if (c.AllocDst24()) {
        const kit::ImageView in = c.View(input, 1), out = c.View(output, 1);
        // The grey comes from SrcBuffer32 with no layer read before it, so only the output needs a
        // 24-bit buffer.
        if (kit::ToGrey8(c.Src32(), in) && kit::Fingerprint(in, out, ridges, sigma, a.F12)) LoadGrey(c, out);
    }
    c.Free24();
}

void Edge2Steps(EffectContext& c) {
    const EffectArgs& a = c.args();
    // For P values of 0 to 100, sigma runs from 0.6 to 2.4, the low ratio from 0.2 to 0.5 and the
    // high fraction from 0 to 0.18.
    const double sigma = AsSingle(a.P1() * 1.8 * 0.01 + 0.6);
    const double lowRatio = AsSingle(a.P2() * 0.3 * 0.01 + 0.2);
    const double highFraction = AsSingle(a.P3() * 0.3 * 0.01 * 0.6);
    kit::Buffer<std::uint8_t> input = c.NewPlane(1);
    kit::Buffer<std::uint8_t> output = c.NewPlane(1);
    if (c.AllocSrc24() && c.AllocDst24()) {
        const kit::ImageView in = c.View(input, 1), out = c.View(output, 1);
        if (kit::ToGrey8(c.Src24(), in) && kit::CannyEdges(in, out, sigma, lowRatio, highFraction)) LoadGrey(c, out);
    }
    c.Free24();
}

// The shadow picture is laid over a DstBuffer32 cleared to transparent black, so that where it
// is transparent the layer receives alpha 0 rather than whatever the buffer held before.
void DropShadowSteps(EffectContext& c) {
    const EffectArgs& a = c.args();
    kit::OwnedPicture shadow;
    // A failure returns before DstBuffer32 is cleared or the layer is touched.
    if (!kit::DropShadow(c.Src32(), shadow, Trunc(a.P1()), Trunc(a.P2()), 0, 0, Trunc(a.P3() * 3.59), 1)) return;
    const kit::ImageView dst = c.Dst32();
    std::memset(dst.data, 0, static_cast<std::size_t>(c.W()) * c.H() * 4);
    // The view takes the shadow's own width and height, which need not be W and H, and points into
    // its pixels, so the shadow must outlive the overlay.
    const kit::ImageView picture{shadow.pixels.data(), shadow.width, shadow.height, 4,
                                 static_cast<std::ptrdiff_t>(shadow.width) * 4};
    kit::Overlay(dst, picture, 0, 0, 1.0, 0);
    c.Load32(dst.data);
}

}  // namespace orv::effects
