// Block copies between pictures of the same pixel size (any size: the undo history moves
// 8-byte pixels and 2-byte mask values). This is the kit's overlay at full opacity: the block
// lands unchanged. Parts that would fall outside either picture are not copied.
#pragma once

#include "kit/image_view.h"

namespace orv::kit {

// Copies the w x h block at (sx, sy) of `source` to (dx, dy) of `destination`.
void CopyRect(const ImageView& destination, int dx, int dy, const ImageView& source, int sx, int sy, int w, int h);

// Lays the whole `source` onto `destination` with its top-left corner at (x, y).
inline void CopyBlock(const ImageView& destination, int x, int y, const ImageView& source) {
    CopyRect(destination, x, y, source, 0, 0, source.width, source.height);
}

}  // namespace orv::kit
