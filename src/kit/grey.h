// Grey conversion of RGBA32 or RGB24 pictures to one byte a pixel.
#pragma once

#include "kit/image_view.h"

namespace orv::kit {

// destination: same width and height, 1 byte a pixel. False when the sizes disagree.
bool ToGrey8(const ImageView& source, const ImageView& destination);

}  // namespace orv::kit
