// Rank and mean filters (FilterToDst, radius Trunc(P1 x 0.2), all four channels), and
// "Deinterlace" on the layer.
#include "kit/filters/filters.h"
#include "kit/relief/relief.h"
#include "process/effects/families.h"

namespace orv::effects {

namespace {

// The fraction is dropped, so P1 = 17 gives 3.4 and a radius of 3, and a P1 from 0 to below 5
// gives a radius of 0. The seven filters below share this rule, so a change here moves all of them
// together.
int RankRadius(const EffectArgs& a) { return Trunc(a.P1() * Single(0.2f)); }

}  // namespace

// The kit's result is handed back unchanged, as in the handlers that follow: a false here is what
// keeps an unfinished DstBuffer32 from being loaded.
bool ArithmeticMeanEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::ArithmeticMeanFilter(source, destination, RankRadius(a), 15);
}

bool GeometricMeanEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::GeometricMeanFilter(source, destination, RankRadius(a), 15);
}

bool HarmonicMeanEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::HarmonicMeanFilter(source, destination, RankRadius(a), 15);
}

bool Maximum2Effect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::MaximumFilter(source, destination, RankRadius(a), 15);
}

bool Minimum2Effect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::MinimumFilter(source, destination, RankRadius(a), 15);
}

bool MidpointEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::MidpointFilter(source, destination, RankRadius(a), 15);
}

bool MedianEffect(const EffectArgs& a, const kit::ImageView& source, const kit::ImageView& destination) {
    return kit::MedianFilter(source, destination, RankRadius(a), 15);
}

// Works in place on one picture, unlike the filters above. F12 counts as a flag: zero passes 5 and
// any other value passes 1.
bool DeinterlaceEffect(const EffectArgs& a, const kit::ImageView& picture) {
    return kit::Deinterlace(picture, a.F12 == 0 ? 5 : 1);
}

}  // namespace orv::effects
