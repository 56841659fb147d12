// The staging picture NewRGBA that file reading, paste, capture and scanning fill and
// ORV_SetInNewRGBA places. It is independent of the canvas: its size is the picture's own.
#pragma once

#include <cstdint>
#include <span>

#include "engine/engine_state.h"
#include "kit/image_file.h"

namespace orv {

// Replaces the staging picture by an allocated one of width x height RGBA32 pixels (content
// undefined until the caller fills it). The size is stored first; when the pixels cannot be
// allocated (or a side is not positive) they stay absent and "CreateNewRGBA Excpt" is recorded,
// so callers test the pixels, not the size.
void CreateNewRGBA(EngineState& s, int width, int height);

// Makes a decoded RGBA32 picture the staging picture, without copying its pixels.
void AdoptNewRGBA(EngineState& s, kit::OwnedImage&& picture);

// Frees the staging pixels; the size is kept, so the getters still report the last picture.
void DeleteNewRGBA(EngineState& s);

// The state a filling followed by DeleteNewRGBA leaves, for the pastes that place a picture
// without keeping it: no pixels, the picture's size.
void ForgetNewRGBA(EngineState& s, int width, int height);

// Reads a device-independent bitmap (info header, colour table, bits) into the staging picture,
// as paste, capture and scanning do. False, the staging picture unchanged, when the DIB's size
// cannot be read or its bits cannot be decoded. Throws std::bad_alloc when memory runs out.
bool ReadDIBIntoNewRGBA(EngineState& s, std::span<const std::uint8_t> dib);

// True when the staging picture has pixels.
inline bool HasNewRGBA(const EngineState& s) { return s.NewRGBA.pixels.data() != nullptr; }

}  // namespace orv
