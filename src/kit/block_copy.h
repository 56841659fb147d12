// Block copies between pictures of the same pixel size (any size: the undo history moves
// 8-byte pixels and 2-byte mask values). CopyRect is the kit's overlay at full opacity: the
// block lands unchanged. OverlayRect lays a block of 8-bit channels at any opacity. Parts that
// would fall outside either picture are not copied.
#pragma once

#include <cstdint>

#include "kit/image_view.h"

namespace orv::kit {

// Copies the w x h block at (sx, sy) of `source` to (dx, dy) of `destination`.
void CopyRect(const ImageView& destination, int dx, int dy, const ImageView& source, int sx, int sy, int w, int h);

// Lays the whole `source` onto `destination` with its top-left corner at (x, y).
inline void CopyBlock(const ImageView& destination, int x, int y, const ImageView& source) {
    CopyRect(destination, x, y, source, 0, 0, source.width, source.height);
}

// One 8-bit channel of an overlay: source over destination at alpha/255, rounded to nearest.
constexpr std::uint8_t OverlayChannel(std::uint8_t source, std::uint8_t destination, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((source * alpha + destination * (255u - alpha) + 127u) / 255u);
}

// Lays the w x h block at (sx, sy) of `source` over (dx, dy) of `destination` at `opacity`
// (0 to 1, clamped; not a number counts as 0), every channel alike. At opacity 1 this is
// CopyRect. Pictures of 1, 3 or 4 bytes a pixel; other pixel sizes copy only at opacity 1.
void OverlayRect(const ImageView& destination, int dx, int dy, const ImageView& source, int sx, int sy, int w, int h,
                 double opacity);

}  // namespace orv::kit
