// The picture an image brush paints, and its copy resampled to the tool size.
#pragma once

#include <cstdint>

#include "kit/buffer.h"

namespace orv {

struct EngineState;

struct BrushPicture {
    kit::Buffer<std::uint16_t> Pixels;  // RGBA64, rows of width * 4 values, packed
    int Width = 0;
    int Height = 0;
};

struct ImageBrushState {
    BrushPicture ImageBrush;
    BrushPicture SizedImageBrush;
};

// An 8-bit colour argument on the image brush's scale: v * 257, so 255 is 0xFFFF. Values
// outside 0..255 use their low byte.
constexpr std::uint16_t BrushChannel(int v) { return static_cast<std::uint16_t>((v & 0xFF) * 257); }

// Each operation throws on a failure its caller reports with the operation's own text. A
// brush side comes from the tool Size; a Size below 1 makes an empty brush.
void SizeImageBrush(EngineState& s);
void FillImageBrush(EngineState& s, int red, int green, int blue);
void ColorImageBrush(EngineState& s, int red, int green, int blue);
// Nothing when the tool Size exceeds the blend buffer.
void CopyToImageBrush(EngineState& s);
void CopyFromImageBrush(EngineState& s, int keepPercent);
void LoadImageBrush(EngineState& s, const char* path);
void SaveImageBrush(EngineState& s, const char* path);

// Resamples the whole picture `from` into the whole picture `to` (image_brush_files.cpp):
// reducing by area average when `to` is narrower, else by interpolation.
void ResampleBrush(const BrushPicture& from, BrushPicture& to);

}  // namespace orv
