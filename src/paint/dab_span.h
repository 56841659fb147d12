// The fast row of a dab for the common tools: the plain path (the tool colour, no per-pixel
// variation), mix mode 32 and an unrotated tip. Its coverage is computed for the whole row
// first, then laid over the row in one pass, by a vector kernel where the active level has one.
// Every result equals the general per-pixel path's exactly.
#pragma once

#include <cstdint>

#include "paint/mix_modes.h"

namespace orv::dab {

// Lays source S (M = S) with per-pixel coverage cov[k] (0..0xFFFF; 0 leaves a pixel as it
// is) over `count` RGBA64 pixels. erase: only alpha is written; alphaLock: alpha is kept.
// holes: the coverage has holes (grit), for the kernel made for that; the result is the same.
void CompositeSpan(const std::uint32_t* cov, std::uint16_t* pixels, int count, const MixPixel& S, bool erase,
                   bool alphaLock, bool holes = false);

// The blend path's settings for BlendSpan.
struct BlendSpanSettings {
    bool imageBrush = false;  // the carried alpha shapes the coverage
    int primaryStrength = 0;  // share of the tool colour Q mixed in, with its inverse
    int primaryInverse = 0;
    std::int64_t P[4] = {};  // primaryStrength * Q
    bool remix = false;      // the carried colour takes up the canvas
    std::uint32_t blendStrength = 0, blendInverse = 0;
    bool erase = false, alphaLock = false;
};

// The blend path over `count` pixels with coverage cov[k]: the carried colour carried[k]
// (RGBA64, contiguous) is the source, mixed as mode 32, and remixed in place.
void BlendSpan(const std::uint32_t* cov, std::uint16_t* pixels, std::uint16_t* carried, int count,
               const BlendSpanSettings& b);

// The builds of each level, which the two above choose from.
namespace span_builds {
void CompositeSpanScalar(const std::uint32_t* cov, std::uint16_t* pixels, int count, const MixPixel& S, bool erase,
                         bool alphaLock, bool holes);
void CompositeSpanSse2(const std::uint32_t* cov, std::uint16_t* pixels, int count, const MixPixel& S, bool erase,
                       bool alphaLock, bool holes);
void CompositeSpanSse41(const std::uint32_t* cov, std::uint16_t* pixels, int count, const MixPixel& S, bool erase,
                        bool alphaLock, bool holes);
void CompositeSpanAvx2(const std::uint32_t* cov, std::uint16_t* pixels, int count, const MixPixel& S, bool erase,
                       bool alphaLock, bool holes);
void BlendSpanScalar(const std::uint32_t* cov, std::uint16_t* pixels, std::uint16_t* carried, int count,
                     const BlendSpanSettings& b);
void BlendSpanSse41(const std::uint32_t* cov, std::uint16_t* pixels, std::uint16_t* carried, int count,
                    const BlendSpanSettings& b);
}  // namespace span_builds

}  // namespace orv::dab
