#include "paint/image_brush.h"

namespace orv {

// Pictures are not read, written or resampled yet.
void ResampleBrush(const BrushPicture&, BrushPicture&) {}
void LoadImageBrush(EngineState&, const char*) {}
void SaveImageBrush(EngineState&, const char*) {}

}  // namespace orv
