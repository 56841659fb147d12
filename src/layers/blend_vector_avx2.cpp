// The vector span loops built for AVX2. The target is set before anything is included, and
// nothing but the intrinsics and the loops' own header is included, so that no function with
// outside linkage is built here for a CPU that may lack AVX2.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#  pragma GCC target("avx2")
#  include <immintrin.h>
#  define ORV_BLEND_VECTOR_AVX2
#  include "layers/blend_vector.h"

namespace orv::blend_vector {
int CompositeSpanAvx2(const VectorSpan& span) { return Dispatch(span); }
int MaskAlphasAvx2(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out) {
    return MaskAlphas(source, mask, pixels, out);
}
}  // namespace orv::blend_vector
#else
#  include "layers/blend_vector_api.h"
namespace orv::blend_vector {
int CompositeSpanAvx2(const VectorSpan&) { return 0; }
int MaskAlphasAvx2(const std::uint16_t*, const std::uint16_t*, int, std::uint16_t*) { return 0; }
}  // namespace orv::blend_vector
#endif
