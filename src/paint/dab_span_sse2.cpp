// The composite of the fast row built for SSE2, two pixels a step, for processors without
// SSE4.1 (and the 32-bit builds that target SSE2 alone).
#if defined(__SSE2__)
#  include "kit/simd/ops_sse2.h"
#  include "paint/dab_span.h"
#  include "paint/dab_span_rows.h"

namespace orv::dab::span_builds {
void CompositeSpanSse2(const std::uint32_t* cov, std::uint16_t* p, int count, const MixPixel& S, bool erase,
                       bool alphaLock, bool holes) {
    span_rows::CompositeSpanOfLevel(cov, p, count, S, erase, alphaLock, holes);
}
}  // namespace orv::dab::span_builds
#endif
