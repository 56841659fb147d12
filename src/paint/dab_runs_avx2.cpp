// The runs of a dab row built for AVX2 (this file alone is compiled with -mavx2): sixteen
// values a comparison, and fully covered runs written in aligned 32-byte stores, four pixels
// each.
#if defined(__AVX2__)
#  include <immintrin.h>

#  include <cstddef>
#  include <cstdint>

#  include "paint/dab_runs.h"

namespace orv::dab::run_builds {

namespace {

// Byte k of the result is set where byte k of the W values v[0..W) (4, 8 or 16) differs
// from the pattern's.
template <int W>
inline std::uint32_t Differing(const std::uint16_t* v, __m256i pattern) {
    if constexpr (W == 16) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v));
        return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(x, pattern)));
    } else {
        const __m128i x = W == 8 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(v))
                                 : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v));
        const auto equal =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(x, _mm256_castsi256_si128(pattern))));
        return ~equal & ((1u << (2 * W)) - 1);
    }
}

inline __m128i Pixel(const std::uint16_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void SetPixel(std::uint16_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

// Windows of W values while the run lasts, for n >= W; the rest of the row is one more
// window, ending at n: the values it shares with the window before are equal, so counted once.
template <int W>
inline int LeadingRunOf(const std::uint16_t* v, int n, __m256i pattern) {
    int k = 0;
    for (; k + W <= n; k += W)
        if (const std::uint32_t d = Differing<W>(v + k, pattern); d != 0) return k + __builtin_ctz(d) / 2;
    if (k == n) return n;
    const std::uint32_t d = Differing<W>(v + n - W, pattern) >> (2 * (k + W - n));
    return d != 0 ? k + __builtin_ctz(d) / 2 : n;
}

// As LeadingRunOf from the end; the values left before the last window are one window
// starting at 0.
template <int W>
inline int TrailingRunOf(const std::uint16_t* v, int n, __m256i pattern) {
    int k = n;  // v[k..n) equal the value
    for (; k >= W; k -= W)
        if (const std::uint32_t d = Differing<W>(v + k - W, pattern); d != 0)
            return n - k + (__builtin_clz(d) - (32 - 2 * W)) / 2;
    if (k == 0) return n;
    // The first k values' bytes are the low 2k bits: moved up to the top.
    const std::uint32_t d = Differing<W>(v, pattern) << (32 - 2 * k);
    return d != 0 ? n - k + __builtin_clz(d) / 2 : n;
}

}  // namespace

int LeadingRunAvx2(const std::uint16_t* v, int n, std::uint16_t value) {
    const __m256i pattern = _mm256_set1_epi16(static_cast<short>(value));
    if (n >= 16) return LeadingRunOf<16>(v, n, pattern);
    if (n >= 8) return LeadingRunOf<8>(v, n, pattern);
    if (n >= 4) return LeadingRunOf<4>(v, n, pattern);
    int k = 0;
    while (k < n && v[k] == value) ++k;
    return k;
}

int TrailingRunAvx2(const std::uint16_t* v, int n, std::uint16_t value) {
    const __m256i pattern = _mm256_set1_epi16(static_cast<short>(value));
    if (n >= 16) return TrailingRunOf<16>(v, n, pattern);
    if (n >= 8) return TrailingRunOf<8>(v, n, pattern);
    if (n >= 4) return TrailingRunOf<4>(v, n, pattern);
    int k = n;
    while (k > 0 && v[k - 1] == value) --k;
    return n - k;
}

// Windows of sixteen values, the last one ending at n (its values counted before shifted out).
void RowBitsAvx2(const std::uint16_t* v, int n, std::uint64_t& nonzero, std::uint64_t& full) {
    if (n < 16) {
        RowBitsScalar(v, n, nonzero, full);
        return;
    }
    // One bit a value of a mask of sixteen 16-bit lanes.
    const auto bits = [](__m256i mask) {
        const __m128i bytes = _mm_packs_epi16(_mm256_castsi256_si128(mask), _mm256_extracti128_si256(mask, 1));
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(bytes)));
    };
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi16(-1);
    std::uint64_t zeros = 0, fulls = 0;
    int k = 0;
    for (; k + 16 <= n; k += 16) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + k));
        zeros |= bits(_mm256_cmpeq_epi16(x, zero)) << k;
        fulls |= bits(_mm256_cmpeq_epi16(x, ones)) << k;
    }
    if (k < n) {
        const int seen = k + 16 - n;
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + n - 16));
        zeros |= bits(_mm256_cmpeq_epi16(x, zero)) >> seen << k;
        fulls |= bits(_mm256_cmpeq_epi16(x, ones)) >> seen << k;
    }
    nonzero = ~zeros & (n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1);
    full = fulls;
}

void WriteFullRunAvx2(std::uint16_t* p, int count, const MixPixel& S, bool erase, bool alphaLock) {
    const auto c = [](std::uint32_t x) { return static_cast<short>(static_cast<std::uint16_t>(x)); };
    const __m256i kept = _mm256_set1_epi64x(erase           ? 0x0000FFFFFFFFFFFFll
                                                : alphaLock ? static_cast<long long>(0xFFFF000000000000ull)
                                                            : 0);
    const __m256i source =
        _mm256_andnot_si256(kept,
                            _mm256_setr_epi16(c(S.R), c(S.G), c(S.B), c(S.A), c(S.R), c(S.G), c(S.B), c(S.A), c(S.R),
                                              c(S.G), c(S.B), c(S.A), c(S.R), c(S.G), c(S.B), c(S.A)));
    const __m128i one = _mm256_castsi256_si128(source), keptOne = _mm256_castsi256_si128(kept);
    int k = 0;
    if (!erase && !alphaLock && count >= 4 && (reinterpret_cast<std::uintptr_t>(p) & 7) == 0) {
        // Writing the source twice leaves what writing it once does: the first and last four
        // pixels in one store each, the ones between in stores aligned to 32 bytes (on whole
        // pixels, as a plane's are 8-byte aligned), so that none of those splits a cache line.
        auto* first = reinterpret_cast<unsigned char*>(p);
        unsigned char* end = first + static_cast<std::ptrdiff_t>(count) * 8;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(first), source);
        const std::uintptr_t skip = 32 - (reinterpret_cast<std::uintptr_t>(first) & 31);
        for (unsigned char* q = first + skip; q + 32 <= end; q += 32)
            _mm256_store_si256(reinterpret_cast<__m256i*>(q), source);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 32), source);
        return;
    }
    for (; k + 4 <= count; k += 4) {
        auto* q = reinterpret_cast<__m256i*>(p + static_cast<std::ptrdiff_t>(k) * 4);
        _mm256_storeu_si256(q, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(q), kept), source));
    }
    for (; k < count; ++k) {
        std::uint16_t* q = p + static_cast<std::ptrdiff_t>(k) * 4;
        SetPixel(q, _mm_or_si128(_mm_and_si128(Pixel(q), keptOne), one));
    }
}

}  // namespace orv::dab::run_builds
#endif
