/*
 * Measures how far a value repeats from either end of a row, marks a short row's empty and full
 * values in two bit masks, and writes runs of fully covered pixels. The scalar builds work on
 * 64-bit words, each holding four values or one RGBA pixel. The public functions at the end
 * forward to whichever build their kernel returns, so the builds must agree on every result.
 * Nothing is kept between calls.
 */
#include "paint/dab_runs.h"

#include <bit>
#include <cstring>

#include "kit/simd/kernel.h"

namespace orv::dab {

namespace run_builds {

// Four at a time: words of four values compared at once.
int LeadingRunScalar(const std::uint16_t* v, int n, std::uint16_t value) {
    // The product repeats the value in all four 16-bit lanes, with no carry between them: 0x00FF
    // gives 0x00FF00FF00FF00FF. XOR with it leaves zero in just the lanes that match.
    const std::uint64_t pattern = 0x0001000100010001ull * value;
    int k = 0;
    // Sixteen at a time while the run lasts, then four at a time to find where it ends.
    for (; k + 16 <= n; k += 16) {
        std::uint64_t w[4];
        // Copied rather than read through a cast pointer, since v need only be aligned for 16-bit
        // values.
        std::memcpy(w, v + k, sizeof w);
        if (((w[0] ^ pattern) | (w[1] ^ pattern) | (w[2] ^ pattern) | (w[3] ^ pattern)) != 0) break;
    }
    for (; k + 4 <= n; k += 4) {
        std::uint64_t w;
        std::memcpy(&w, v + k, sizeof w);
        w ^= pattern;
        if (w == 0) continue;
        // The first value is in the lowest lane here, so the zero bits below the first difference
        // count the matches. For 5, 5, 7, 5 against 5 the lowest set bit is 33, and 33 / 16 = 2.
        if constexpr (std::endian::native == std::endian::little) return k + std::countr_zero(w) / 16;
        break;
    }
    while (k < n && v[k] == value) ++k;
    return k;
}

// Four at a time from the end.
int TrailingRunScalar(const std::uint16_t* v, int n, std::uint16_t value) {
    const std::uint64_t pattern = 0x0001000100010001ull * value;
    // k is where the checked tail begins: v[k..n) all equal the value.
    int k = n;
    for (; k >= 16; k -= 16) {
        std::uint64_t w[4];
        std::memcpy(w, v + k - 16, sizeof w);
        if (((w[0] ^ pattern) | (w[1] ^ pattern) | (w[2] ^ pattern) | (w[3] ^ pattern)) != 0) break;
    }
    for (; k >= 4; k -= 4) {
        std::uint64_t w;
        std::memcpy(&w, v + k - 4, sizeof w);
        w ^= pattern;
        if (w == 0) continue;
        // The last value is in the highest lane, so leading zeros count matches from the end: 5,
        // 7, 5, 5 against 5 has 46 of them, giving 2.
        if constexpr (std::endian::native == std::endian::little) return n - k + std::countl_zero(w) / 16;
        break;
    }
    while (k > 0 && v[k - 1] == value) --k;
    return n - k;
}

void RowBitsScalar(const std::uint16_t* v, int n, std::uint64_t& nonzero, std::uint64_t& full) {
    nonzero = full = 0;
    for (int k = 0; k < n; ++k) {
        // A row longer than 64 would shift past the word, which is undefined. The row 0, 0xFFFF, 9
        // gives nonzero = 6 and full = 2.
        nonzero |= std::uint64_t{v[k] != 0} << k;
        full |= std::uint64_t{v[k] == 0xFFFF} << k;
    }
}

void WriteFullRunScalar(std::uint16_t* p, int count, const MixPixel& S, bool erase, bool alphaLock) {
    const std::uint16_t v[4] = {static_cast<std::uint16_t>(S.R), static_cast<std::uint16_t>(S.G),
                                static_cast<std::uint16_t>(S.B), static_cast<std::uint16_t>(S.A)};
    if constexpr (std::endian::native == std::endian::little) {
        // Whole pixels as words: the source's channels, and those the pixel keeps.
        std::uint64_t source;
        std::memcpy(&source, v, sizeof source);
        // Alpha is the top lane of the word. Erase is tested first, so it wins when alpha lock is
        // set too.
        const std::uint64_t kept = erase ? 0x0000FFFFFFFFFFFFull : alphaLock ? 0xFFFF000000000000ull : 0;
        // The kept lanes must be zero in the source, or the OR below would mix its bits into them.
        source &= ~kept;
        // Four pixels a step: two 16-byte stores.
        const std::uint64_t sources[4] = {source, source, source, source};
        int k = 0;
        if (kept == 0) {
            for (; k + 4 <= count; k += 4) std::memcpy(p + k * 4, sources, sizeof sources);
            for (; k < count; ++k) std::memcpy(p + k * 4, &source, sizeof source);
            return;
        }
        for (; k + 2 <= count; k += 2) {
            std::uint64_t w[2];
            std::memcpy(w, p + k * 4, sizeof w);
            w[0] = (w[0] & kept) | source;
            w[1] = (w[1] & kept) | source;
            std::memcpy(p + k * 4, w, sizeof w);
        }
        // The pairs leave at most one pixel over.
        if (k < count) {
            std::uint64_t w;
            std::memcpy(&w, p + k * 4, sizeof w);
            w = (w & kept) | source;
            std::memcpy(p + k * 4, &w, sizeof w);
        }
    } else {
        // The same choice as channel bounds: erase writes 3 only, alpha lock 0 to 2, neither
        // writes all four.
        const int first = erase ? 3 : 0, last = erase || !alphaLock ? 4 : 3;
        for (int k = 0; k < count; ++k)
            for (int ch = first; ch < last; ++ch) p[k * 4 + ch] = v[ch];
    }
}

}  // namespace run_builds

namespace {

constexpr simd::Kernel<decltype(&run_builds::LeadingRunScalar)> kLeadingRun({
    .scalar = &run_builds::LeadingRunScalar,
    .avx2 = ORV_SIMD_X86_BUILD(&run_builds::LeadingRunAvx2),
});
constexpr simd::Kernel<decltype(&run_builds::TrailingRunScalar)> kTrailingRun({
    .scalar = &run_builds::TrailingRunScalar,
    .avx2 = ORV_SIMD_X86_BUILD(&run_builds::TrailingRunAvx2),
});
constexpr simd::Kernel<decltype(&run_builds::RowBitsScalar)> kRowBits({
    .scalar = &run_builds::RowBitsScalar,
    .avx2 = ORV_SIMD_X86_BUILD(&run_builds::RowBitsAvx2),
});
constexpr simd::Kernel<decltype(&run_builds::WriteFullRunScalar)> kWriteFullRun({
    .scalar = &run_builds::WriteFullRunScalar,
    .avx2 = ORV_SIMD_X86_BUILD(&run_builds::WriteFullRunAvx2),
});

}  // namespace

int LeadingRun(const std::uint16_t* v, int n, std::uint16_t value) { return kLeadingRun()(v, n, value); }
int TrailingRun(const std::uint16_t* v, int n, std::uint16_t value) { return kTrailingRun()(v, n, value); }
void RowBits(const std::uint16_t* v, int n, std::uint64_t& nonzero, std::uint64_t& full) {
    kRowBits()(v, n, nonzero, full);
}
void WriteFullRun(std::uint16_t* p, int count, const MixPixel& S, bool erase, bool alphaLock) {
    kWriteFullRun()(p, count, S, erase, alphaLock);
}

}  // namespace orv::dab
