// The choice among the builds of the vector span loops.
#include "kit/simd/kernel.h"
#include "layers/blend_vector_api.h"

namespace orv::blend_vector {

namespace {

// The builds differ in coverage as well as width: the quotient kinds and kinds 30 and 31 return 0
// below AVX2, so callers must resume from the returned count.
constexpr simd::Kernel<int (*)(const VectorSpan&)> kSpans({
    .scalar = &CompositeSpanScalar,
    .sse2 = ORV_SIMD_X86_BUILD(&CompositeSpanSse2),
    .avx2 = ORV_SIMD_X86_BUILD(&CompositeSpanAvx2),
});
constexpr simd::Kernel<int (*)(const std::uint16_t*, const std::uint16_t*, int, std::uint16_t*)> kMaskAlphas({
    .scalar = &MaskAlphasScalar,
    .sse2 = ORV_SIMD_X86_BUILD(&MaskAlphasSse2),
    .avx2 = ORV_SIMD_X86_BUILD(&MaskAlphasAvx2),
});

}  // namespace

int CompositeSpanVector(const VectorSpan& span) { return kSpans()(span); }
// With AVX2's four pixels per vector, 10 pixels return 8, and fewer than four return 0 with out
// untouched.
int MaskAlphasVector(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out) {
    return kMaskAlphas()(source, mask, pixels, out);
}

}  // namespace orv::blend_vector
