// The blurs: FilterToDst effects from SrcBuffer32 into DstBuffer32, all four channels.
#include "kit/filters/filters.h"
#include "process/effects/families.h"

namespace orv::effects {

bool BlurEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::BoxBlur(source, destination, Trunc(a.P1()), 15);
}

bool BlurMoreEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    // The factors bring host values to the filter's scale: P1 = 52 gives 10 after the cut, and P2
    // = 50 gives 0.5.
    return kit::RepeatedBoxBlur(source, destination, Trunc(a.P1() * Single(0.2f)), a.P2() * 0.01, 15);
}

bool GaussianBlurEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    // Maps 0..100 onto 0..150, so 50 gives 75.
    return kit::GaussianBlur(source, destination, a.P1() * 0.01 * 150, 15);
}

bool MotionBlurEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    // P1 becomes an angle centred on 50: 0 gives -180 degrees, 50 gives 0 and 100 gives 180.
    return kit::MotionBlur(source, destination, a.P1() * 0.01 * 360 - 180, a.P2() * Single(0.2f), Trunc(a.P3()), 0);
}

bool RadialBlurEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    // Shares the kit call with MotionBlurEffect; the last argument selects the radial kind. The
    // angle is fixed at 0, so the host values move up by one: P1 is scaled as P2 is there.
    return kit::MotionBlur(source, destination, 0.0, a.P1() * Single(0.2f), Trunc(a.P2()), 1);
}

bool ZoomBlurEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    // Differs from RadialBlurEffect just in the last argument, 2 instead of 1.
    return kit::MotionBlur(source, destination, 0.0, a.P1() * Single(0.2f), Trunc(a.P2()), 2);
}

}  // namespace orv::effects
