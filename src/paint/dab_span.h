// The fast row of a dab for the common tools: the plain path (the tool colour, no per-pixel
// variation), mix mode 32 and an unrotated tip. Its coverage is computed for the whole row
// first, then laid over the row in one pass, by a vector kernel where the processor has one.
// Every result equals the general per-pixel path's exactly.
#pragma once

#include <cstdint>

#include "paint/mix_modes.h"

namespace orv::dab {

// Lays source S (M = S) with per-pixel coverage cov[k] (0..0xFFFF; 0 leaves a pixel as it
// is) over `count` RGBA64 pixels. erase: only alpha is written; alphaLock: alpha is kept.
void CompositeSpan(const std::uint32_t* cov, std::uint16_t* pixels, int count, const MixPixel& S, bool erase,
                   bool alphaLock);

// Which row kernels the renderer may use; for the tests that hold each against the others.
enum class DabPaths { General, FastScalar, FastVector };
void SetDabPaths(DabPaths paths);
DabPaths CurrentDabPaths();

}  // namespace orv::dab
