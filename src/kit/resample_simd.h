// Vector forms of the resampler's two hottest loops (8-bit RGBA across, 8-bit down), chosen
// at run time by what the processor offers. They give exactly the results of the plain loops
// in resample_rows.cpp: the same integer products, sums, shifts and clamps. Each returns
// false when it does not take the case, and the caller runs the plain loop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/resample_rows.h"

namespace orv::kit::resample_detail {

bool AcrossRGBA8Fast(const std::uint8_t* src, std::int16_t* out, const AxisTaps& t, long long low, long long high);
bool DownNarrowFast(const std::int16_t* const* rows, const std::int16_t* w, int n, std::uint8_t* out,
                    std::size_t count);

}  // namespace orv::kit::resample_detail
