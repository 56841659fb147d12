// The vector span loops built for SSE2 (compiled with -msse2, the baseline of x86-64).
#if defined(__SSE2__)
#  include "kit/simd/ops_sse2.h"
#  include "layers/blend_vector.h"

namespace orv::blend_vector {
int CompositeSpanSse2(const VectorSpan& span) { return Dispatch(span); }
int MaskAlphasSse2(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out) {
    return MaskAlphas(source, mask, pixels, out);
}
}  // namespace orv::blend_vector
#endif
