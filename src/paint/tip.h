// Building the tool: the grit scatter into the five grit maps and the disc tip, and
// SetTool, which stores the tool's description and builds both.
#pragma once

#include <cstddef>

#include "engine/engine_state.h"

namespace orv {

// Extra rows and columns a grit map holds beyond the tip, so that a random offset of up to
// 24 in each direction stays inside it.
inline constexpr int kGritMargin = 25;

// The tool side s (ToolBufferSize, 0 when negative).
inline std::size_t ToolSide(const EngineState& s) {
    return s.ToolBufferSize > 0 ? static_cast<std::size_t>(s.ToolBufferSize) : 0;
}

// True when the tip plane, the five grit maps and the blend buffer exist at the tool side and
// the tool Size fits in them: only then are tips built and dabs painted.
bool ToolBuffersReady(const EngineState& s);

// The arguments of ORV_SetTool that describe the tip and the grit.
struct ToolDescription {
    float tipStrength = 1.0f;
    int gritSize = 0;
    int gritCoverage = 0;
    int gritFill = 0;
    int softness = 0;
    int colorVary = 0;
    int drawingLength = 0;
    int blendStrength = 0;
    int blendPrimaryColorStrength = 0;
    int blendRemix = 0;
    int invertTip = 0;
    const char* gritPicture = nullptr;  // none or shorter than 2 characters: no picture
    const char* tipPicture = nullptr;
    int tipEffectValue = 0;
};

// Seeds the generator, stores the description (MixMode becomes 32), builds the grit maps and
// the tip plane, updates the inverse strengths and clears the one-shot switches. Throws on a
// failure that the caller reports; the members stored so far keep their values.
void SetTool(EngineState& s, const ToolDescription& d);

// The grit scatter: five maps of grains drawn from RandomArrayA and RandomArrayB. Only when
// GritSize > 0 (a negative size builds nothing).
void BuildGritScatter(EngineState& s);
// The disc tip with its soft edge and optional inversion.
void BuildDiscTip(EngineState& s);
// Converts a tip value to its 16-bit store, clamping values outside 0..65535 (a TipStrength
// outside 0..1) and NaN to the nearer end.
std::uint16_t TipValue(double v);

// The grit and tip pictures (tip_pictures.cpp). Each answers whether it replaced the maps or
// the tip; a picture that cannot be used changes nothing and reports nothing.
bool BuildGritPicture(EngineState& s, const char* path);
bool BuildTipPicture(EngineState& s, const char* path, int effectValue);

}  // namespace orv
