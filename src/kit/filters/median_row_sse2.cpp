// One row of 3 x 3 or 5 x 5 window medians built for SSE2.
#if defined(__SSE2__)
#  include "kit/simd/ops_sse2.h"
#  include "kit/filters/median_row_kernels.h"
#  include "kit/filters/median_row_vector.h"

namespace orv::kit::median_network {
void MedianRowSse2(const std::uint8_t* const* rows, int r, std::size_t values, int bpp, std::uint8_t* out) {
    MedianRowOf(rows, r, values, bpp, out);
}
}  // namespace orv::kit::median_network
#endif
