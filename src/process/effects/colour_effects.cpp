// Colour through the 24-bit buffers (RgbForm: alpha untouched), and "Grayscale".
#include "kit/channels.h"
#include "kit/colour/colour.h"
#include "kit/grey.h"
#include "kit/relief/relief.h"
#include "process/effects/families.h"

namespace orv::effects {

namespace {

// Flags of "Watercolor Tint" and "Oil Paint": bit 0 when F12 is exactly 1, bit 1 when F13 is.
int FlagsOf(const EffectArgs& a) { return (a.F12 == 1 ? 1 : 0) | (a.F13 == 1 ? 2 : 0); }

}  // namespace

bool NegativeEffect(const EffectArgs&, const kit::ImageView& picture) { return kit::Invert(picture); }

// The number of levels comes from P1 (2..100; 0 or 1, as a host without a slider sends, keep
// the default of 4), where a constant 0 would leave the effect without any setting.
bool PosterizeEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::Posterize(picture, Trunc(a.P1()));
}

bool SolarizeEffect(const EffectArgs&, const kit::ImageView& picture) { return kit::Solarize(picture, 0); }

bool WatercolorTintEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::WatercolorTint(source, destination, AsSingle(a.P1() * 0.01), FlagsOf(a));
}

bool OilPaintEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::OilPaint(source, destination, Trunc(a.P1() * 0.01 * Single(15.0f) - Single(1.0f)),
                         Trunc(a.P2() * 0.01 * Single(255.0f)), FlagsOf(a));
}

bool StippleEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::Stipple(source, destination, Trunc(a.P1()), a.N10, static_cast<std::uint32_t>(a.N11));
}

void GrayscaleSteps(EffectContext& c) {
    kit::Buffer<std::uint8_t> grey = c.NewPlane(1);
    if (!c.AllocDst24()) return;
    const kit::ImageView g = c.View(grey, 1);
    const kit::ImageView planes[3] = {g, g, g};
    if (kit::ToGrey8(c.Src32(), g) && kit::CombineChannels(planes, c.Dst24())) c.Load24(c.Dst24().data);
    c.Free24();
}

}  // namespace orv::effects
