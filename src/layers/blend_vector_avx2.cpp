// The vector span loops built for AVX2 (this file alone is compiled with -mavx2). It builds no
// function with outside linkage but its entry points, so that nothing built here for AVX2 can
// stand in for another file's copy on a processor that lacks it.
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
