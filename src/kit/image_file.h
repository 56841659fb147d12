// Reading and writing picture files. The format is guessed from the content, never from the
// name. Every reader refuses corrupt, truncated or hostile files cleanly (no crash, no leak)
// and pictures larger than the caller's limit.
#pragma once

#include <cstdint>
#include <optional>

#include "kit/buffer.h"
#include "kit/image_view.h"

namespace orv::kit {

// A picture the kit made: packed rows of width * bytesPerPixel bytes.
struct OwnedImage {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;
    Buffer<std::uint8_t> pixels;

    ImageView view() {
        return {pixels.data(), width, height, bytesPerPixel, static_cast<std::ptrdiff_t>(width) * bytesPerPixel};
    }
};

// Any picture file the kit reads, as RGBA32. None when the file cannot be read.
std::optional<OwnedImage> ReadImageToRGBA(const char* path);

// Writes an RGBA32 picture as PNG with alpha. False when the file cannot be written.
bool WritePNG(const char* path, const ImageView& rgba);

}  // namespace orv::kit
