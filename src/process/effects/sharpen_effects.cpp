// Sharpening through the 24-bit buffers; "Unsharp Mask" repeats its pass on its own result.
#include <algorithm>
#include <cstring>

#include "kit/sharpen/sharpen.h"
#include "process/effects/families.h"

namespace orv::effects {

namespace {

constexpr int kColourChannels = 7;

// The number of passes of "Unsharp Mask": Trunc(P4 x 0.1), at least 1 and at most the 10 of
// the slider's end, so that no host value can make the call run for ever.
int UnsharpPasses(const EffectArgs& a) { return std::clamp(Trunc(a.P4() * Single(0.1f)), 1, 10); }

}  // namespace

bool SharpenEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::Sharpen(source, destination, Trunc(a.P1()), kColourChannels);
}

bool SharpenMoreEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::SharpenMore(source, destination, Trunc(a.P1() * Single(0.1f)), AsSingle(a.P2() * 0.01),
                            kColourChannels);
}

void UnsharpMaskSteps(EffectContext& c) {
    const EffectArgs& a = c.args();
    const int amount = Trunc(a.P1() * 2.55);
    // The radius runs to 10 pixels (P2 x 0.1): with P2 x 0.01 it could never pass 1 pixel, too
    // small for the halos the effect is used for.
    const double radius = AsSingle(a.P2() * 0.1);
    const double threshold = AsSingle(a.P3() * Single(0.04f) + 0.2);
    const int passes = UnsharpPasses(a);
    if (c.AllocSrc24() && c.AllocDst24()) {
        const kit::ImageView src = c.Src24(), dst = c.Dst24();
        for (int pass = 0; pass < passes; ++pass) {
            kit::UnsharpMask(src, dst, amount, radius, threshold, kColourChannels);
            std::memcpy(src.data, dst.data, static_cast<std::size_t>(c.W()) * c.H() * 3);
        }
        c.Load24(dst.data);
    }
    c.Free24();
}

}  // namespace orv::effects
