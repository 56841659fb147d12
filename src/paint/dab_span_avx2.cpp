// The composite of the fast row built for AVX2 (this file alone is compiled with -mavx2),
// four pixels a step; the last few pixels of a span go to the SSE4.1 build.
#if defined(__AVX2__)
#  include "kit/simd/ops_avx2.h"
#  include "paint/dab_span.h"
#  include "paint/dab_span_rows.h"

namespace orv::dab::span_builds {

void CompositeSpanAvx2(const std::uint32_t* cov, std::uint16_t* p, int count, const MixPixel& S, bool erase,
                       bool alphaLock, bool holes) {
    const int done = holes ? span_rows::CompositeSpanRows<true>(cov, p, count, S, erase, alphaLock)
                           : span_rows::CompositeSpanRows<false>(cov, p, count, S, erase, alphaLock);
    if (done < count)
        CompositeSpanSse41(cov + done, p + static_cast<std::ptrdiff_t>(done) * 4, count - done, S, erase, alphaLock,
                           holes);
}

}  // namespace orv::dab::span_builds
#endif
