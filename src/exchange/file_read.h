// Reading picture files: into the staging picture, or straight into a host buffer of a size the
// host already knows; and the resolution a file states, snapped to a standard one.
//
// The kind is guessed from the content. Metafiles are rendered at the canvas size (their own
// size without an image) on the current painting colour; every other kind is decoded at its
// own size. A file that cannot be opened or decoded changes nothing.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

// Fills the staging picture with the file's picture: true on success. On a file that cannot be
// read the staging picture stays as it was; when its pixels cannot be allocated the staging
// picture is empty with the new size and "CreateNewRGBA Excpt" is recorded.
bool ReadFromFile(EngineState& s, const char* path);

// Fills a host buffer of width x height packed RGB24 (bytesPerPixel 3) or RGBA32 (4) pixels
// when the file's picture has exactly that size: true then. Otherwise, and for a null buffer or
// path, the buffer is not touched and the result is false.
bool ReadFromFileIntoBuffer(EngineState& s, std::uint8_t* buffer, int width, int height, const char* path,
                            int bytesPerPixel);

// Dots per inch that the file states, snapped to 72, 96, 150, 200, 300, 450 or 600; 72 for a
// missing file, a kind without a resolution, or any other value.
int GetDPIFromFile(const char* path);

// The snapping step alone: 71-73 give 72, 95-97 give 96, ... 599-601 give 600, all else 72.
int SnapToStandardDPI(std::int64_t dpi);

// The painting colour as a colour value: high bytes of red, green, blue in bits 0-7, 8-15, 16-23.
std::uint32_t PaintingColorValue(const EngineState& s);

}  // namespace orv
