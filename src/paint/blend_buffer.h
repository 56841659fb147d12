// The blend buffer: the colour and alpha a tool carries for every pixel of its square,
// picked up from a plane under the tool and then painted from and remixed by the dabs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/engine_state.h"

namespace orv {

// The filters of FilterBlendBuffer, on one pixel's R, G, B; e is the threshold on the
// 16-bit scale. Alpha is never changed.
namespace blend_filter {
// grey: all three = (R + G + B) / 3
constexpr void Grey(std::uint16_t* p, std::int64_t) {
    p[0] = p[1] = p[2] = static_cast<std::uint16_t>((static_cast<std::uint32_t>(p[0]) + p[1] + p[2]) / 3);
}
// inverse: v = 0xFFFF - v
constexpr void Invert(std::uint16_t* p, std::int64_t) {
    for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<std::uint16_t>(0xFFFF - p[ch]);
}
// darks to black: v < e becomes 0
constexpr void DarkToBlack(std::uint16_t* p, std::int64_t e) {
    for (int ch = 0; ch < 3; ++ch)
        if (p[ch] < e) p[ch] = 0;
}
// lights to white: v > e becomes 0xFF00
constexpr void LightToWhite(std::uint16_t* p, std::int64_t e) {
    for (int ch = 0; ch < 3; ++ch)
        if (p[ch] > e) p[ch] = 0xFF00;
}
}  // namespace blend_filter

struct BlendFilterEntry {
    int kind;
    std::string_view label;
    void (*apply)(std::uint16_t* pixel, std::int64_t threshold);
};

inline constexpr std::array<BlendFilterEntry, 4> kBlendFilters = {{
    {289, "grey", blend_filter::Grey},
    {290, "inverse", blend_filter::Invert},
    {291, "darks to black", blend_filter::DarkToBlack},
    {292, "lights to white", blend_filter::LightToWhite},
}};

// The filter of a kind, or none (any other kind changes nothing).
constexpr const BlendFilterEntry* FindBlendFilter(int kind) {
    for (const auto& f : kBlendFilters)
        if (f.kind == kind) return &f;
    return nullptr;
}

// Picks up the tool square centred on (x, y) from an image-sized RGBA64 plane (rows of
// RowLength), mixing colorStrength / 256 of the tool colour into it. Does nothing while
// BlendStrength is 0, without an image or plane, or when the tool Size exceeds the buffer.
void DoCopyBlendBuffer(EngineState& s, int x, int y, const std::uint16_t* plane, int colorStrength, int alphaFlag);
void CopyBlendBufferSurface(EngineState& s, int x, int y, int colorStrength, int alphaFlag);
void CopyBlendBufferLayer(EngineState& s, int layer, int x, int y, int colorStrength);
void CopyBlendBufferUnderLayer(EngineState& s, int x, int y, int colorStrength);
void CopyBlendBufferTrace(EngineState& s, int x, int y, int colorStrength);

// Grey, invert or threshold (at amount percent) the carried colours; alpha stays.
void FilterBlendBuffer(EngineState& s, int kind, int amount);

}  // namespace orv
