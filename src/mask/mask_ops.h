// Whole-plane mask operations: enabling, clearing, inverting, and the exchange with host grey
// pictures.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

// A grey on the 16-bit scale to a mask value: black (g <= 255) selects fully, white
// (g >= 0xFF00) protects fully, and between the value falls linearly.
constexpr std::uint16_t GreyToMask(std::uint32_t g) {
    if (g <= 255) return 0xFFFF;
    if (g >= 0xFF00) return 0;
    return static_cast<std::uint16_t>(0xFF00 - g);
}

// A mask value to the 8-bit grey the host sees: 255 - (m >> 8).
constexpr std::uint8_t MaskToGrey8(std::uint16_t m) { return static_cast<std::uint8_t>(255 - (m >> 8)); }

// True when the mask plane exists at the image's size.
bool MaskReady(const EngineState& s);

void EnableMask(EngineState& s, int enable);
void ClearMask(EngineState& s, int red, int green, int blue);
void InvertMask(EngineState& s);
void SaveMask(const EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep);
void LoadMask(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep, int width, int height);

}  // namespace orv
