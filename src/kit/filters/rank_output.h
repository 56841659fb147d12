// The frame shared by the rank filters that compute every value of the window into a packed
// result: the checks, the radius held to 0..20 (0 copies), and the result's channels in the
// mask written into the destination, the others copied from the source.
#pragma once

#include <algorithm>
#include <cstring>

#include "kit/buffer.h"
#include "kit/image_view.h"
#include "kit/picture_checks.h"

namespace orv::kit {

template <class Compute>
bool RankFilterInto(const ImageView& source, const ImageView& destination, int radius, int mask, Compute&& compute) {
    if (!UsablePair(source, destination, true)) return false;
    const int r = std::clamp(radius, 0, 20);
    const int bpp = source.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    CopyUnmaskedChannels(source, destination, r == 0 ? 0 : mask);
    if (r == 0 || mask == 0) return true;
    const std::size_t rowValues = static_cast<std::size_t>(source.width) * bpp;
    Buffer<std::uint8_t> result = Buffer<std::uint8_t>::Allocate(rowValues * source.height);
    compute(r, result.data());
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* v = result.data() + static_cast<std::size_t>(y) * rowValues;
        std::uint8_t* d = destination.row(y);
        if (mask == (1 << bpp) - 1) {
            std::memcpy(d, v, rowValues);
            continue;
        }
        for (std::size_t i = 0; i < rowValues; ++i)
            if (ChannelOn(mask, static_cast<int>(i % bpp))) d[i] = v[i];
    }
    return true;
}

}  // namespace orv::kit
