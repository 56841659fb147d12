// The bucket tool: flood fill and colour replace of the current layer, to a colour or to
// transparency, and the marker colour search they and the magic wand share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

enum class FillMode { Flood, FloodToAlpha, Replace, ReplaceToAlpha };

struct FillModeName {
    const char* name;
    FillMode mode;
};

// The mode names, read with kit::FindNamed; an unknown name (or none) fills nothing.
inline constexpr FillModeName kFillModes[] = {
    {"Flood", FillMode::Flood},
    {"Flood to Alpha", FillMode::FloodToAlpha},
    {"Replace", FillMode::Replace},
    {"Replace to Alpha", FillMode::ReplaceToAlpha},
};

// A tolerance percentage on the colour-distance scale: trunc(percent x 0.01 x 195075) in
// double precision, the percentage held to 0..100 first.
std::int64_t FillTolerance(int percent);

// A colour word of the colour readers (0x00RRGGBB, or -1) in the kit's byte order (R in the
// lowest byte, top byte 0): -1 becomes white.
constexpr std::uint32_t ReaderColourToWord(int colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    return (c & 0xFFu) << 16 | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The first colour, in the order blue outermost, then green, then red innermost (that is,
// the smallest r + g x 256 + b x 65536), that no pixel of the RGBA32 picture has as its
// R, G, B; alpha is ignored. One pass over the picture with a presence bitmap. When every
// colour occurs the answer is 0.
std::uint32_t FindUnusedColor(const std::uint8_t* rgba, std::size_t pixels);

// Every pixel of an image-sized RGBA32 picture whose R, G, B equal the arguments gets A = 0.
void SetAlphaFromRGBAImageColor(const EngineState& s, std::uint8_t* rgba, int red, int green, int blue);

// The bucket tool on the current layer from the seed (x, y) with an 8-bit colour.
void FloodFill(EngineState& s, int red, int green, int blue, int x, int y, int tolerance, const char* mode);

}  // namespace orv
