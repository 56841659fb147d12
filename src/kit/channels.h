// Splitting an RGBA32 picture into an RGB24 picture and an alpha plane, and joining them.
// All three pictures must have the same width and height; the calls return false, doing
// nothing, when they do not or a picture has the wrong pixel size.
#pragma once

#include "kit/image_view.h"

namespace orv::kit {

bool SplitRGBA(const ImageView& rgba, const ImageView& rgb, const ImageView& alpha);
bool CombineRGBA(const ImageView& rgb, const ImageView& alpha, const ImageView& rgba);

}  // namespace orv::kit
