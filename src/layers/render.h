// The view: composites the background, every visible layer and the paint layer into the
// host's 24-bit display buffer at 1:1, magnified or reduced, with the transparency checker,
// the tracing image, the mask tint and the grid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

// View constants: the checker's squares and levels, the grid colour, the mask tint.
inline constexpr int kCheckerShift = 3;  // squares of 8 x 8 image pixels
inline constexpr std::uint32_t kCheckerLight = 0xFFFF;
inline constexpr std::uint32_t kCheckerDark = 0x9FFF;
inline constexpr std::uint8_t kGridByte = 20;
inline constexpr std::uint32_t kMaskTint = 0xCFFF;
inline constexpr std::uint32_t kMaskFloor = 0x7FFF;

// The checker bit of image pixel (px, py): set on odd squares.
constexpr bool CheckerBit(int px, int py) { return (((px >> kCheckerShift) + (py >> kCheckerShift)) & 1) != 0; }

// Renders the width x height image area at (x, y) into the buffer's top-left corner: view row
// r at buffer + r * rowStep, three bytes B, G, R per view pixel. Writes at most ViewSize and
// never reads the buffer. Does nothing without an image, a current layer covering the image,
// or a buffer. The area is clamped to the image; scale values below 1 act as 1, and a grid
// spacing below 1 draws no grid. A background slot without a plane shows the checker.
void Render(EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int x, int y, int width, int height);

}  // namespace orv
