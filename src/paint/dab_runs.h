// The runs of a dab row: where a tip row's zeros end and its full values begin and end, and the
// write of a fully covered run. A disc's rows begin and end in runs of zeros and hold a run of
// full values, which a value-by-value walk pays for in steps and a mispredicted exit.
#pragma once

#include <cstdint>

#include "paint/mix_modes.h"

namespace orv::dab {

// The values at the start (end) of v[0..n) equal to `value`; n <= 0 gives 0.
int LeadingRun(const std::uint16_t* v, int n, std::uint16_t value);
int TrailingRun(const std::uint16_t* v, int n, std::uint16_t value);

// Bit k of `nonzero` (`full`) set where v[k] is not 0 (is 0xFFFF), for a row of n <= 64 values:
// a short row's runs, all found from one pass.
void RowBits(const std::uint16_t* v, int n, std::uint64_t& nonzero, std::uint64_t& full);

// Full coverage lays the source over a pixel whatever the pixel held (see dab::Composite), so a
// run of fully covered pixels is written with the source itself: no coverage, no tint, no
// read of the colour. Erasing writes the source's alpha only, alpha lock its colour only.
void WriteFullRun(std::uint16_t* p, int count, const MixPixel& S, bool erase, bool alphaLock);

// The builds of each level, which the three above choose from.
namespace run_builds {
int LeadingRunScalar(const std::uint16_t* v, int n, std::uint16_t value);
int LeadingRunAvx2(const std::uint16_t* v, int n, std::uint16_t value);
int TrailingRunScalar(const std::uint16_t* v, int n, std::uint16_t value);
int TrailingRunAvx2(const std::uint16_t* v, int n, std::uint16_t value);
void RowBitsScalar(const std::uint16_t* v, int n, std::uint64_t& nonzero, std::uint64_t& full);
void RowBitsAvx2(const std::uint16_t* v, int n, std::uint64_t& nonzero, std::uint64_t& full);
void WriteFullRunScalar(std::uint16_t* p, int count, const MixPixel& S, bool erase, bool alphaLock);
void WriteFullRunAvx2(std::uint16_t* p, int count, const MixPixel& S, bool erase, bool alphaLock);
}  // namespace run_builds

}  // namespace orv::dab
