// One row of the unsharp mask's sharpening step for the compiler's baseline.
#include "kit/sharpen/unsharp_row_loops.h"

namespace orv::kit::unsharp_rows {
void UnsharpRowScalar(const std::uint8_t* source, std::uint8_t* blurred, std::size_t values, float gain, float limit) {
    Row(source, blurred, values, gain, limit);
}
}  // namespace orv::kit::unsharp_rows
