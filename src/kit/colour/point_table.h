// Point operations: a 256-entry table per channel applied to the channels it names.
#pragma once

#include <array>
#include <cstdint>

#include "kit/executor.h"
#include "kit/image_view.h"
#include "kit/picture_checks.h"

namespace orv::kit {

using ByteTable = std::array<std::uint8_t, 256>;

// Applies tables[c] to channel c of every pixel for the channels in `mask`, in place.
inline void ApplyTables(const ImageView& picture, const std::array<ByteTable, 4>& tables, int mask) {
    const int bpp = picture.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    ParallelFor(picture.height, 32, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* p = picture.row(y);
            for (int x = 0; x < picture.width; ++x, p += bpp)
                for (int c = 0; c < bpp; ++c)
                    if (ChannelOn(mask, c)) p[c] = tables[static_cast<std::size_t>(c)][p[c]];
        }
    });
}

// The same table on R, G and B.
inline void ApplyToColour(const ImageView& picture, const ByteTable& table) {
    ApplyTables(picture, {table, table, table, table}, 7);
}

// Per-channel histograms of the channels of a picture (bin counts of 64 bits).
using Histogram = std::array<std::uint64_t, 256>;
inline std::array<Histogram, 4> HistogramsOf(const ImageView& picture) {
    std::array<Histogram, 4> h{};
    const int bpp = picture.bytesPerPixel;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width; ++x, p += bpp)
            for (int c = 0; c < bpp; ++c) ++h[static_cast<std::size_t>(c)][p[c]];
    }
    return h;
}

}  // namespace orv::kit
