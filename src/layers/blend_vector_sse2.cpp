// The vector span loops built for the baseline x86-64 instruction set, and the choice
// between them and the AVX2 build.
#if defined(__x86_64__)
#  include <immintrin.h>

#  include "layers/blend_vector.h"

namespace orv::blend_vector {
int CompositeSpanSse2(const VectorSpan& span) { return Dispatch(span); }
int CompositeSpanVector(const VectorSpan& span) {
    return __builtin_cpu_supports("avx2") ? CompositeSpanAvx2(span) : CompositeSpanSse2(span);
}
int MaskAlphasSse2(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out) {
    return MaskAlphas(source, mask, pixels, out);
}
int MaskAlphasVector(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out) {
    return __builtin_cpu_supports("avx2") ? MaskAlphasAvx2(source, mask, pixels, out)
                                          : MaskAlphasSse2(source, mask, pixels, out);
}
}  // namespace orv::blend_vector
#else
#  include "layers/blend_vector_api.h"
namespace orv::blend_vector {
int CompositeSpanSse2(const VectorSpan&) { return 0; }
int CompositeSpanVector(const VectorSpan&) { return 0; }
int MaskAlphasSse2(const std::uint16_t*, const std::uint16_t*, int, std::uint16_t*) { return 0; }
int MaskAlphasVector(const std::uint16_t*, const std::uint16_t*, int, std::uint16_t*) { return 0; }
}  // namespace orv::blend_vector
#endif
