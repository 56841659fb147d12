// Flood fill and colour replace on RGB24 and RGBA32 pictures, with a colour-distance tolerance.
//
// The distance of two colours is the sum of the squared differences of their R, G and B
// bytes, 0 … 195075 (3 x 255 x 255); alpha takes no part. A pixel lies within tolerance t
// of a colour when its distance is at most t, so t = 0 matches the exact colour, t = 195075
// every colour, and a negative t none. Colours are colour words (kit/colour_word.h).
#pragma once

#include <cstdint>

#include "kit/image_view.h"

namespace orv::kit {

inline constexpr std::int64_t kMaxColourDistance = 3 * 255 * 255;

constexpr std::int32_t ColourDistance(int r1, int g1, int b1, int r2, int g2, int b2) {
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// Whether the painted pixels of a 4-byte picture take the colour word's alpha byte or keep
// their own alpha. Ignored on 3-byte pictures.
enum class AlphaWrite { Keep, Write };

// Paints with `colour` the 4-connected region of pixels that reach the seed through pixels
// within `tolerance` of the seed's own colour (the seed's colour as it was before the call).
// False, painting nothing, for an empty picture, one of another pixel size, or a seed outside
// the picture.
bool FloodFill(const ImageView& picture, int seedX, int seedY, std::uint32_t colour, std::int64_t tolerance,
               AlphaWrite alpha);

// Recolours every pixel within `tolerance` of `oldColour` with `newColour`. False, changing
// nothing, for an empty picture or one of another pixel size; true otherwise, also when no
// pixel matched.
bool ColorReplace(const ImageView& picture, std::uint32_t oldColour, std::uint32_t newColour, std::int64_t tolerance,
                  AlphaWrite alpha);

}  // namespace orv::kit
