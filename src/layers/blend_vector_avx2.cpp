// The vector span loops built for AVX2 (this file alone is compiled with -mavx2). It includes
// nothing but the level's operations and the loops, so that no function with outside linkage
// is built here for a processor that may lack AVX2.
#if defined(__AVX2__)
#  include "kit/simd/ops_avx2.h"
#  include "layers/blend_vector.h"

namespace orv::blend_vector {
int CompositeSpanAvx2(const VectorSpan& span) { return Dispatch(span); }
int MaskAlphasAvx2(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out) {
    return MaskAlphas(source, mask, pixels, out);
}
}  // namespace orv::blend_vector
#endif
