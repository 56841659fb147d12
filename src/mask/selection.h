// Selections written into the mask: rectangles, ellipses and the magic wand. None clears the
// mask first, so successive calls build one mask: level 0 adds pixels to the selection,
// level 100 takes them out.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

enum class WandMode { Contiguous, NonContiguous, ColorRange, LuminanceRange, HueRange };

struct WandModeName {
    const char* name;
    WandMode mode;
};

// The mode names, read with kit::FindNamed; an unknown name (or none) selects nothing.
inline constexpr WandModeName kWandModes[] = {
    {"Contiguous", WandMode::Contiguous},  {"Non-Contiguous", WandMode::NonContiguous},
    {"Color Range", WandMode::ColorRange}, {"Luminance Range", WandMode::LuminanceRange},
    {"Hue Range", WandMode::HueRange},
};

// A level in percent as an 8-bit grey: trunc(level x 2.559) in double precision, the level
// held to 0..100 first (100 gives 255, 50 gives 127).
int SelectionGrey(int level);

void MaskRectangle(EngineState& s, int x1, int y1, int x2, int y2, int level);
void MaskEllipse(EngineState& s, int x1, int y1, int x2, int y2, int level);
void MaskWand(EngineState& s, int x, int y, int tolerance, int level, const char* mode);

}  // namespace orv
