// One row of the linear motion blur for the compiler's baseline.
#include "kit/filters/motion_row_loops.h"

namespace orv::kit::motion_rows {
void MotionRowScalar(const RowJob& job) { Row(job); }
}  // namespace orv::kit::motion_rows
