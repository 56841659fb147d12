// The body shared by the reader fuzz targets: decode arbitrary bytes with small limits and
// check that what comes out is a whole picture. A refusal (or running out of memory, which the
// engine reports cleanly) is a fine answer; a crash, a sanitizer report, an inconsistent
// picture or any other exception is a bug.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>

#include "kit/codecs/codecs.h"
#include "kit/file_type.h"
#include "kit/image_read.h"

namespace orv::fuzz {

inline constexpr kit::DecodeLimits kLimits{1024};

inline void CheckWhole(const std::optional<kit::OwnedImage>& image, int bytesPerPixel) {
    if (!image) return;
    const bool whole = image->width > 0 && image->height > 0 && image->width <= kLimits.maxSide &&
        image->height <= kLimits.maxSide && image->bytesPerPixel == bytesPerPixel &&
        image->pixels.size() == static_cast<std::size_t>(image->width) * image->height * bytesPerPixel;
    if (!whole) std::abort();
}

template <class Decode, class Resolution>
int Run(const std::uint8_t* data, std::size_t size, Decode decode, Resolution resolution) {
    const kit::Bytes bytes(data, size);
    try {
        (void)kit::GuessFileType(bytes);
        CheckWhole(decode(bytes, kLimits), 4);
        if constexpr (!std::is_same_v<Resolution, std::nullptr_t>) (void)resolution(bytes);
    } catch (const std::bad_alloc&) {}
    return 0;
}

}  // namespace orv::fuzz
