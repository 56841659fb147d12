// One row of the linear motion blur built for AVX2 (eight floats a step).
#if defined(__AVX2__)
#  include "kit/filters/motion_row_loops.h"

namespace orv::kit::motion_rows {
void MotionRowAvx2(const RowJob& job) { Row(job); }
}  // namespace orv::kit::motion_rows
#endif
