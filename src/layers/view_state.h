// View settings read by the renderer.
#pragma once

#include <cstdint>

namespace orv {

struct ViewScaleFactors {
    int up = 1;    // magnification by `up` when up > down
    int down = 1;  // reduction by `down` when up < down
};

struct ViewPoint {
    int x = 0;
    int y = 0;
};

struct ViewExtent {
    int width = 0;
    int height = 0;
};

struct ViewState {
    ViewScaleFactors ViewScale;
    ViewPoint ViewOffset;  // stored only; the scroll position comes with each render
    ViewExtent ViewSize;   // the host buffer's size in view pixels
    std::uint8_t TracingMode = 0;
    std::uint8_t MaskDisplay = 0;
    std::uint8_t GridOn = 0;
    int GridSpacing = 20;
};

}  // namespace orv
