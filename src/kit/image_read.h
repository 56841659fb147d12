// The kit's general picture reader beyond ReadImageToRGBA: decoding from memory with explicit
// limits, the RGB24 variant, and the resolution a file states. Files are guessed by content.
#pragma once

#include <cstdint>
#include <optional>

#include "kit/buffer.h"
#include "kit/codecs/codecs.h"
#include "kit/file_type.h"
#include "kit/image_file.h"

namespace orv::kit {

// Files larger than this are not read at all.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

// The whole file, or none when it cannot be opened or read or is larger than maxBytes.
std::optional<Buffer<std::uint8_t>> ReadFileBytes(const char* path, std::size_t maxBytes = kMaxFileBytes);

// Any raster picture as RGBA32 (metafiles at their own size on white). None when the bytes are
// not a picture the kit reads or exceed the limits.
std::optional<OwnedImage> DecodeImageToRGBA(Bytes file, const DecodeLimits& limits = {});

// As ReadImageToRGBA, with the alpha dropped: packed RGB24 rows.
std::optional<OwnedImage> ReadImageToRGB(const char* path);

// RGBA32 to RGB24 (alpha dropped), in a new picture.
OwnedImage DropAlpha(const OwnedImage& rgba);

// The resolution that a file of the given kind states, by the kind's own unit codes (see
// codecs.h); none for kinds without a resolution or when the header cannot be read.
std::optional<ResolutionRecord> ReadResolution(FileType type, Bytes file);

}  // namespace orv::kit
