// Each instruction-set build of the vector span loops against the one-pixel arithmetic, called
// directly, so that the build this CPU would not choose is checked too, and the opaque-backdrop
// form the view uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "layers/blend_arith.h"
#include "layers/blend_kinds.h"
#include "layers/blend_vector_api.h"

namespace orv::test {
namespace {

using blend::Pixel;
using SpanFn = int (*)(const blend_vector::VectorSpan&);

std::vector<SpanFn> Builds() {
    std::vector<SpanFn> builds;
#if defined(__x86_64__)
    builds.push_back(&blend_vector::CompositeSpanSse2);
    if (__builtin_cpu_supports("avx2")) builds.push_back(&blend_vector::CompositeSpanAvx2);
#endif
    return builds;
}

Pixel At(const std::vector<std::uint16_t>& p, std::size_t i) { return {p[i * 4], p[i * 4 + 1], p[i * 4 + 2], p[i * 4 + 3]}; }

// Runs one build on src over dst and checks what it did against the pixel arithmetic, and that
// it left the pixels past its count alone.
void Check(SpanFn build, int kind, const std::vector<std::uint16_t>& src, const std::vector<std::uint16_t>& dst0,
           std::uint32_t opacity, bool keepAlpha, bool opaque) {
    auto dst = dst0;
    const int pixels = static_cast<int>(src.size() / 4);
    const int done = build({kind, src.data(), dst.data(), pixels, opacity, keepAlpha, opaque});
    ASSERT_GE(done, 0);
    ASSERT_LE(done, pixels);
    for (std::size_t i = 0; i < static_cast<std::size_t>(pixels); ++i) {
        const Pixel want = i < static_cast<std::size_t>(done)
                               ? blend::CompositePixel(kind, At(src, i), At(dst0, i), opacity, keepAlpha)
                               : At(dst0, i);
        ASSERT_EQ(At(dst, i), want) << "kind " << kind << " opacity " << opacity << " keep " << keepAlpha << " opaque "
                                    << opaque << " pixel " << i << " of " << done;
    }
}

TEST(VectorSpans, EveryBuildMatchesThePixelArithmetic) {
    static constexpr std::uint16_t kAlphas[] = {0, 1, 0x2FFE, 0x2FFF, 0x7FFE, 0x7FFF, 0x8000, 0xFEFF, 0xFF00, 0xFFFE, 0xFFFF};
    constexpr int kPixels = 4099;  // not a multiple of any vector width
    std::mt19937 rng(7);
    std::vector<std::uint16_t> src(kPixels * 4), dst(kPixels * 4);
    for (auto* p : {&src, &dst})
        for (auto& v : *p) v = rng() % 4 == 0 ? kAlphas[rng() % 11] : static_cast<std::uint16_t>(rng());
    auto opaqueDst = dst;
    for (std::size_t i = 0; i < kPixels; ++i) opaqueDst[i * 4 + 3] = 0xFFFF;
    for (SpanFn build : Builds()) {
        for (int kind = 0; kind < kBlendKindCount; ++kind) {
            for (std::uint32_t opacity : {256u, 230u, 1u, 0u}) {
                Check(build, kind, src, dst, opacity, false, false);
                Check(build, kind, src, dst, opacity, true, false);
                Check(build, kind, src, opaqueDst, opacity, true, true);
            }
        }
    }
}

TEST(VectorSpans, ShortSpansStayWithinTheirPixels) {
    // The loops form each group's first part a group or two ahead: spans of up to a few
    // groups, in buffers of exactly their size, show any read or write past the end (under
    // the address sanitizer) and any group left out or done twice.
    std::mt19937 rng(11);
    for (int pixels = 0; pixels <= 13; ++pixels) {
        std::vector<std::uint16_t> src(static_cast<std::size_t>(pixels) * 4), dst(src.size());
        for (auto* p : {&src, &dst})
            for (auto& v : *p) v = rng() % 3 == 0 ? 0xFFFF : static_cast<std::uint16_t>(rng());
        for (SpanFn build : Builds())
            for (int kind : {0, 9, 11, 14, 27, 28}) Check(build, kind, src, dst, 230, false, false);
    }
}

TEST(VectorSpans, QuotientKindsOverEveryBackdrop) {
    // Opaque pixels, so that the colour rule's result reaches the output with nothing but the
    // final mix's one-off: every backdrop value against sources at and near the edges where a
    // quotient changes form, and every source against such backdrops.
    static constexpr std::uint16_t kEdges[] = {0, 1, 2, 255, 256, 0x7FFF, 0x8000, 0xFF00, 0xFFFD, 0xFFFE, 0xFFFF};
    std::vector<std::uint16_t> src, dst;
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
        for (std::size_t e = 0; e < std::size(kEdges); e += 3) {
            const auto x = static_cast<std::uint16_t>(v);
            const std::uint16_t e0 = kEdges[e], e1 = kEdges[(e + 1) % std::size(kEdges)], e2 = kEdges[(e + 2) % std::size(kEdges)];
            src.insert(src.end(), {e0, e1, e2, 0xFFFF});
            dst.insert(dst.end(), {x, x, x, 0xFFFF});
            src.insert(src.end(), {x, x, x, 0xFFFF});
            dst.insert(dst.end(), {e0, e1, e2, 0xFFFF});
        }
    }
    for (SpanFn build : Builds())
        for (int kind = 11; kind <= 14; ++kind) Check(build, kind, src, dst, 256, false, false);
}

}  // namespace
}  // namespace orv::test
