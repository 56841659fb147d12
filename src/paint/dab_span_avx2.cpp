// The composite of the fast row built for AVX2 (this file alone is compiled with -mavx2),
// four pixels a step.
#if defined(__AVX2__)
#  include "kit/simd/ops_avx2.h"
#  include "paint/dab_span.h"
#  include "paint/dab_span_rows.h"

namespace orv::dab::span_builds {
void CompositeSpanAvx2(const std::uint32_t* cov, std::uint16_t* p, int count, const MixPixel& S, bool erase,
                       bool alphaLock, bool holes) {
    span_rows::CompositeSpanOfLevel(cov, p, count, S, erase, alphaLock, holes);
}
}  // namespace orv::dab::span_builds
#endif
