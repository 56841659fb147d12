// The flood fill's row scans built for AVX2 (this file alone is compiled with -mavx2).
#if defined(__AVX2__)
#  include "kit/flood_fill_rows.h"

namespace orv::kit::flood_rows {
int LeadingMatches4Avx2(const std::uint8_t* p, int n, int r, int g, int b, std::int32_t t) {
    return LeadingMatches4(p, n, r, g, b, t);
}
void ReplaceRow4Avx2(std::uint8_t* p, int n, int r, int g, int b, std::int32_t t, std::uint32_t paint,
                     std::uint32_t keepMask) {
    ReplaceRow4(p, n, r, g, b, t, paint, keepMask);
}
}  // namespace orv::kit::flood_rows
#endif
