// The distortions' common step: the picture is copied, and every pixel then samples the copy
// at the point a mapping gives for its centre (kit/remap.h), all four bytes alike.
#pragma once

#include "kit/remap.h"
#include "script/effects/pixels.h"

namespace orv::script {

// Fill colour of the edge mode 0: transparent black.
bool Distort(const kit::ImageView& picture, const kit::RowMapping& mapping, kit::Sampling sampling,
             kit::EdgeMode edge = kit::EdgeMode::Clamp);

// The picture centre (W / 2, H / 2).
inline kit::PointF CentreOf(const kit::ImageView& p) { return {p.width / 2.0, p.height / 2.0}; }

}  // namespace orv::script
