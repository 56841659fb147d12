// The picture an image brush paints, and its copy resampled to the tool size.
#pragma once

#include <cstdint>

#include "kit/buffer.h"

namespace orv {

struct BrushPicture {
    kit::Buffer<std::uint16_t> Pixels;  // RGBA64, rows of width * 4 values, packed
    int Width = 0;
    int Height = 0;
};

struct ImageBrushState {
    BrushPicture ImageBrush;
    BrushPicture SizedImageBrush;
};

}  // namespace orv
