// Geometry over the layers: resize with named filters, crop, quarter turns and mirrors walk
// every layer from slot 1 to TopLayer; pan and the point-to-point warp move the current layer's
// pixels from SrcBuffer32 through DstBuffer32.
//
// The layer walk takes each slot from 1 up to and including TopLayer whose plane is the image's
// size (ImageWidth x ImageHeight). A slot of another size (after an earlier resize, crop or turn
// that ORV_NewSize has not yet followed) is left as it was: reading it as image rows would
// scramble it. A layer is replaced only when its new plane has been made, so a failed
// allocation leaves it as it was. Slot options and CurrentLayer never change; neither do
// ImageWidth and ImageHeight.
#pragma once

#include <array>

#include "engine/engine_state.h"
#include "kit/geometry.h"
#include "kit/resample.h"

namespace orv {

struct ResizeFilterName {
    const char* name;
    kit::ResampleFilter filter;
};

// The filter names hosts pass, read with kit::FindNamed. The named windowed filters, "Box" to
// "Catrom", are numbered 0..13 in this order.
inline constexpr std::array<ResizeFilterName, 18> kResizeFilterNames = {{
    {"Area Average", kit::ResampleFilter::AreaAverage},
    {"Nearest Neighbor", kit::ResampleFilter::Nearest},
    {"Bilinear", kit::ResampleFilter::Bilinear},
    {"Bicubic", kit::ResampleFilter::Bicubic},
    {"Box", kit::ResampleFilter::Box},
    {"Triangle", kit::ResampleFilter::Triangle},
    {"Hamming", kit::ResampleFilter::Hamming},
    {"Gaussian", kit::ResampleFilter::Gaussian},
    {"Bell", kit::ResampleFilter::Bell},
    {"B-Spline", kit::ResampleFilter::BSpline},
    {"Cubic 1", kit::ResampleFilter::Cubic1},
    {"Cubic 2", kit::ResampleFilter::Cubic2},
    {"Lanczos3", kit::ResampleFilter::Lanczos3},
    {"Mitchell", kit::ResampleFilter::Mitchell},
    {"Sinc", kit::ResampleFilter::Sinc},
    {"Hermite", kit::ResampleFilter::Hermite},
    {"Hanning", kit::ResampleFilter::Hanning},
    {"Catrom", kit::ResampleFilter::Catrom},
}};

// Sizes from 1 to kMaxImageSide; anything else (or an unknown filter name) changes nothing.
void IPLResize(EngineState& s, int newWidth, int newHeight, const char* filterName);
// The rectangle must hold a pixel and lie inside the image; otherwise nothing changes.
void IPLCrop(EngineState& s, int left, int top, int right, int bottom);
void IPLRotate(EngineState& s, kit::QuarterTurn turn);
void IPLFlipHorizontal(EngineState& s);
void IPLFlipVertical(EngineState& s);

// Both need SrcBuffer32 and DstBuffer32 at the image size and an image-sized current layer.
void IPLPan(EngineState& s, int dx, int dy, int edgeMode, int red, int green, int blue, int alpha);
void WarpPointToPoint(EngineState& s, int fromX, int fromY, int toX, int toY);

}  // namespace orv
