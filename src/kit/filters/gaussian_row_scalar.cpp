// One row of the exact Gaussian kernel for the compiler's baseline.
#include "kit/filters/gaussian_row_loops.h"

namespace orv::kit::gaussian_rows {
void GaussianRowScalar(const RowJob& job) { Row(job); }
}  // namespace orv::kit::gaussian_rows
