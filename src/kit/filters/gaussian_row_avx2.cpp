// One row of the exact Gaussian kernel built for AVX2 (eight floats a step).
#if defined(__AVX2__)
#  include "kit/filters/gaussian_row_loops.h"

namespace orv::kit::gaussian_rows {
void GaussianRowAvx2(const RowJob& job) { Row(job); }
}  // namespace orv::kit::gaussian_rows
#endif
