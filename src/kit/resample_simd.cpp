#include "kit/resample_simd.h"

namespace orv::kit::resample_detail {

bool AcrossRGBA8Fast(const std::uint8_t*, std::int16_t*, const AxisTaps&, long long, long long) { return false; }
bool DownNarrowFast(const std::int16_t* const*, const std::int16_t*, int, std::uint8_t*, std::size_t) { return false; }

}  // namespace orv::kit::resample_detail
