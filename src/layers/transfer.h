// Moving pixels between host buffers and layers, single-pixel reads, colour fills and the
// conversions between RGBA64, RGBA32 and RGB24 buffers.
//
// A host buffer is its start and a row step in bytes (negative for bottom-up buffers).
// "The image area" of a plane is ImageHeight rows of ImageWidth pixels at the engine's
// RowLength; operations on it do nothing when the plane holds fewer pixels than that.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

inline constexpr int kNoColor = -1;

// Loads.
void LoadBGR(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep, int width, int height);
int LoadRGBA32Layer(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep, int layer, int width,
                    int height, int useMask);
// LoadRGBA32Layer for the `height` rows of the layer from `firstRow` on: row 0 of the buffer
// lands in row firstRow, weighed by the mask and texture of that row. Returns the rows loaded.
int LoadRGBA32LayerRows(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep, int layer, int width,
                        int firstRow, int height, int useMask);
void LoadRGB24(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep);
void LoadRGBA32LayerCompressed(EngineState& s, const std::uint8_t* data, int dataLength, int layer);

// Reads.
void GetRGBA64Layer(EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int layer);
void GetRGBA32Layer(EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int layer);
void GetRGB24(EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep);
int GetRGBA32LayerCompressed(EngineState& s, std::uint8_t* output, int outputCapacity, int layer);
int GetChannel64(EngineState& s, int x, int y, int channel);

// Colour words: 0x00RRGGBB of high bytes, or -1 when the pixel's alpha is below 256.
int ColorAt(const EngineState& s, int x, int y, const std::uint16_t* plane);
int ColorAtLayer(EngineState& s, int x, int y, int layer);
int ColorAtSurface(EngineState& s, int x, int y);
int ColorAtUnderLayer(EngineState& s, int x, int y);
int ColorAtHistory(EngineState& s, int x, int y);
int ColorAtTrace(EngineState& s, int x, int y);

// Fills.
void Clear(EngineState& s, int red, int green, int blue, int alpha);
void ClearRGBA64(const EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int red, int green, int blue,
                 int alpha);
void ClearRGBA32(const EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int red, int green, int blue,
                 int alpha);

// Conversions between host buffers.
void RGBA32FromRGBA64(const EngineState& s, std::uint8_t* out, std::ptrdiff_t outStep, const std::uint8_t* in,
                      std::ptrdiff_t inStep);
void RGB24FromRGBA64(const EngineState& s, std::uint8_t* out, std::ptrdiff_t outStep, const std::uint8_t* in,
                     std::ptrdiff_t inStep);
void RGBA64RectToPacked(const std::uint16_t* in, int x, int y, int width, int height, int inputRowPixels,
                        std::uint8_t* out, int outBytesPerPixel);
void SetPixelRGB24(const EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int x, int y, int red, int green,
                   int blue);

// Shared with the image brush and the effects: packed rows on both sides.
void ConvertRGBA32ToRGBA64(const std::uint8_t* in, std::uint16_t* out, int width, int rows);
void ConvertRGBA64ToRGBA32(const std::uint16_t* in, std::uint8_t* out, int width, int rows);
void SetAlphaRGBA32(std::uint8_t* buffer, int width, int height, int alpha);

// An 8-bit alpha weighed by a mask value: ((m >> 8) x A) >> 8.
constexpr std::uint8_t MaskedAlpha(std::uint16_t m, std::uint8_t a) {
    return static_cast<std::uint8_t>(((m >> 8) * a) >> 8);
}

// Weighs the alpha of every pixel of an image-sized RGBA32 picture by the mask plane
// (whether or not the mask is active); nothing without a mask plane of the image's size.
void ApplyMaskToAlpha(const EngineState& s, std::uint8_t* rgba);

}  // namespace orv
