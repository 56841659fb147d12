// The span loops built in plain C++, for processors without a vector level of their own.
#include "kit/simd/ops_scalar.h"
#include "layers/blend_vector.h"

namespace orv::blend_vector {
int CompositeSpanScalar(const VectorSpan& span) { return Dispatch(span); }
int MaskAlphasScalar(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out) {
    return MaskAlphas(source, mask, pixels, out);
}
}  // namespace orv::blend_vector
