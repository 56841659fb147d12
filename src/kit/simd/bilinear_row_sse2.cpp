// One row of bilinear blends built for SSE2 (two pixels a step).
#if defined(__SSE2__)
#  include "kit/simd/ops_sse2.h"
// ops first: the loops are written against it
#  include "kit/simd/bilinear_row_loops.h"

namespace orv::kit::bilinear_row {
void BilinearRowSse2(const RowJob& job) { Row(job); }
}  // namespace orv::kit::bilinear_row
#endif
