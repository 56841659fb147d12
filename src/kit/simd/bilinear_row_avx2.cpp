// One row of bilinear blends built for AVX2 (four pixels a step).
#if defined(__AVX2__)
#  include "kit/simd/ops_avx2.h"
// ops first: the loops are written against it
#  include "kit/simd/bilinear_row_loops.h"

namespace orv::kit::bilinear_row {
void BilinearRowAvx2(const RowJob& job) { Row(job); }
}  // namespace orv::kit::bilinear_row
#endif
