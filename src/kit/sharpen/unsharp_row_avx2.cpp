// One row of the unsharp mask's sharpening step built for AVX2 (eight values a step).
#if defined(__AVX2__)
#  include "kit/sharpen/unsharp_row_loops.h"

namespace orv::kit::unsharp_rows {
void UnsharpRowAvx2(const std::uint8_t* source, std::uint8_t* blurred, std::size_t values, float gain, float limit) {
    Row(source, blurred, values, gain, limit);
}
}  // namespace orv::kit::unsharp_rows
#endif
