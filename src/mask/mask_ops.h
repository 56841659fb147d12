// Whole-plane mask operations: enabling, clearing, inverting, the exchange with host grey
// pictures, masks made from the current layer or from host pictures by colour, and the
// mask-weighted clears.
//
// Host pictures called image-sized are ImageWidth x ImageHeight pixels in packed rows. Every
// operation does nothing without an image (or a mask at the image's size), with a null
// picture, or, where it reads or writes the current layer, without a current layer whose
// plane covers the image.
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

// A mask value to the 16-bit grey of a layer: the smaller of 0xFFFF - m and 0xFF00.
constexpr std::uint16_t MaskToGrey16(std::uint16_t m) {
    return static_cast<std::uint16_t>(0xFFFF - m < 0xFF00 ? 0xFFFF - m : 0xFF00);
}

// One channel P of the mask-weighted clear toward the 8-bit value p, for 0 < m < 0xFFFF.
constexpr std::uint16_t MaskedClearChannel(std::uint32_t p, std::uint32_t present, std::uint32_t m) {
    const std::uint32_t n = 0xFFFFu - m;
    return static_cast<std::uint16_t>((((p * 256u * m) >> 8) + ((present * n) >> 8)) >> 8);
}

// True when the mask plane exists at the image's size.
bool MaskReady(const EngineState& s);

void EnableMask(EngineState& s, int enable);
void ClearMask(EngineState& s, int red, int green, int blue);
void InvertMask(EngineState& s);
void SaveMask(const EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep);
void LoadMask(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep, int width, int height);

// Between the mask and the current layer.
void CreateImageFromMask(EngineState& s);
void CreateAlphaFromMask(EngineState& s);
void CreateMaskFromImage(EngineState& s);
void CreateMaskFromAlpha(EngineState& s);

// From image-sized RGBA32 pictures; pixels that do not match keep their mask values.
void CreateMaskFromDiff(EngineState& s, const std::uint8_t* first, const std::uint8_t* second, int value);
void CreateMaskFromColor(EngineState& s, const std::uint8_t* rgba, int red, int green, int blue, int level);
void CreateMaskFromColorRange(EngineState& s, const std::uint8_t* rgba, int red, int green, int blue, int range,
                              int level);
void CreateMaskFromLuminanceRange(EngineState& s, const std::uint8_t* rgba, int red, int green, int blue, int range,
                                  int level);
void CreateMaskFromHueRange(EngineState& s, const std::uint8_t* rgba, int red, int green, int blue, int range,
                            int level);

// Packed width x height pictures; they need no image and leave the mask alone.
void RGBAlphaToRGB(std::uint8_t* rgb, int width, int height, const std::uint8_t* rgba);
void RGBToRGBAlpha(std::uint8_t* rgba, int width, int height, const std::uint8_t* rgb);

// The mask-weighted clears of the current layer (8-bit arguments).
void ClearMasked(EngineState& s, int red, int green, int blue, int alpha);
void ClearMaskedAlpha(EngineState& s, int red, int green, int blue, int alpha);

}  // namespace orv
