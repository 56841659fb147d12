// The vector span loops against the one-pixel arithmetic at every SIMD level, so that the
// builds this processor would not choose are checked too, and the opaque-backdrop form the
// view uses.
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <random>
#include <vector>

#include "layers/blend_arith.h"
#include "layers/blend_kinds.h"
#include "layers/blend_vector_api.h"
#include "support/simd_levels.h"

namespace orv::test {
namespace {

using blend::Pixel;
Pixel At(const std::vector<std::uint16_t>& p, std::size_t i) {
    return {p[i * 4], p[i * 4 + 1], p[i * 4 + 2], p[i * 4 + 3]};
}

// Runs the active level's loops on src over dst, through a layer mask if one is given (the
// masked-alpha pass first, as a masked merge does), and checks what they did against the
// pixel arithmetic, and that they left the pixels past their count alone.
void Check(int kind, const std::vector<std::uint16_t>& src, const std::vector<std::uint16_t>& dst0,
           std::uint32_t opacity, bool keepAlpha, bool opaque, const std::vector<std::uint16_t>* mask = nullptr) {
    auto dst = dst0;
    const int pixels = static_cast<int>(src.size() / 4);
    std::vector<std::uint16_t> masked = src;
    if (mask != nullptr) {
        const int scaled = blend_vector::MaskAlphasVector(src.data(), mask->data(), pixels, masked.data());
        ASSERT_GE(scaled, pixels - 3);
        for (std::size_t i = static_cast<std::size_t>(scaled); i < static_cast<std::size_t>(pixels); ++i)
            masked[i * 4 + 3] = static_cast<std::uint16_t>(
                blend::MaskedAlpha(src[i * 4 + 3], (*mask)[i * 4], (*mask)[i * 4 + 1], (*mask)[i * 4 + 2]));
    }
    const int done =
        blend_vector::CompositeSpanVector({kind, masked.data(), dst.data(), pixels, opacity, keepAlpha, opaque});
    ASSERT_GE(done, 0);
    ASSERT_LE(done, pixels);
    for (std::size_t i = 0; i < static_cast<std::size_t>(pixels); ++i) {
        Pixel s = At(src, i);
        if (mask != nullptr) s.a = blend::MaskedAlpha(s.a, (*mask)[i * 4], (*mask)[i * 4 + 1], (*mask)[i * 4 + 2]);
        const Pixel want = i < static_cast<std::size_t>(done)
            ? blend::CompositePixel(kind, s, At(dst0, i), opacity, keepAlpha)
            : At(dst0, i);
        ASSERT_EQ(At(dst, i), want) << "kind " << kind << " opacity " << opacity << " keep " << keepAlpha << " opaque "
                                    << opaque << " masked " << (mask != nullptr) << " pixel " << i << " of " << done;
    }
}

TEST(VectorSpans, EveryLevelMatchesThePixelArithmetic) {
    static constexpr std::uint16_t kAlphas[] = {0,      1,      0x2FFE, 0x2FFF, 0x7FFE, 0x7FFF,
                                                0x8000, 0xFEFF, 0xFF00, 0xFFFE, 0xFFFF};
    constexpr int kPixels = 4099;  // not a multiple of any vector width
    std::mt19937 rng(7);
    std::vector<std::uint16_t> src(kPixels * 4), dst(kPixels * 4);
    for (auto* p : {&src, &dst})
        for (auto& v : *p) v = rng() % 4 == 0 ? kAlphas[rng() % 11] : static_cast<std::uint16_t>(rng());
    auto opaqueDst = dst;
    for (std::size_t i = 0; i < kPixels; ++i) opaqueDst[i * 4 + 3] = 0xFFFF;
    std::vector<std::uint16_t> mask(kPixels * 4);
    for (auto& v : mask) v = rng() % 4 == 0 ? kAlphas[rng() % 11] : static_cast<std::uint16_t>(rng());
    ForEachSimdLevel([&](simd::Level) {
        for (int kind = 0; kind < kBlendKindCount; ++kind) {
            for (std::uint32_t opacity : {256u, 230u, 1u, 0u}) {
                Check(kind, src, dst, opacity, false, false);
                Check(kind, src, dst, opacity, true, false);
                Check(kind, src, opaqueDst, opacity, true, true);
                Check(kind, src, dst, opacity, false, false, &mask);
                Check(kind, src, opaqueDst, opacity, true, true, &mask);
            }
        }
    });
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
        ForEachSimdLevel([&](simd::Level) {
            for (int kind : {0, 9, 11, 14, 27, 28, 30}) Check(kind, src, dst, 230, false, false);
        });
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
            const std::uint16_t e0 = kEdges[e], e1 = kEdges[(e + 1) % std::size(kEdges)],
                                e2 = kEdges[(e + 2) % std::size(kEdges)];
            src.insert(src.end(), {e0, e1, e2, 0xFFFF});
            dst.insert(dst.end(), {x, x, x, 0xFFFF});
            src.insert(src.end(), {x, x, x, 0xFFFF});
            dst.insert(dst.end(), {e0, e1, e2, 0xFFFF});
        }
    }
    ForEachSimdLevel([&](simd::Level) {
        for (int kind = 11; kind <= 14; ++kind) Check(kind, src, dst, 256, false, false);
    });
}

TEST(VectorSpans, RaiseNoFloatingPointException) {
    // A host may unmask the invalid, divide-by-zero and overflow exceptions: no lane of any
    // kind may raise them, not even where its result is replaced (a zero divisor, a quotient
    // past 0xFFFF). Every kind over sources and backdrops at the edges of every quotient.
    static constexpr std::uint16_t kEdges[] = {0, 1, 2, 255, 256, 0x7FFF, 0x8000, 0xFF00, 0xFFFD, 0xFFFE, 0xFFFF};
    std::vector<std::uint16_t> src, dst;
    for (std::uint16_t x : kEdges)
        for (std::uint16_t y : kEdges)
            for (std::uint16_t a : {std::uint16_t{0}, std::uint16_t{0x8000}, std::uint16_t{0xFFFF}}) {
                src.insert(src.end(), {x, y, x, a});
                dst.insert(dst.end(), {y, x, 0xFFFF, a});
            }
    ForEachSimdLevel([&](simd::Level) {
        for (int kind = 0; kind < kBlendKindCount; ++kind) {
            for (std::uint32_t opacity : {256u, 230u}) {
                auto d = dst;
                std::feclearexcept(FE_ALL_EXCEPT);
                blend_vector::CompositeSpanVector(
                    {kind, src.data(), d.data(), static_cast<int>(src.size() / 4), opacity, false, false});
                EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0) << "kind " << kind;
            }
        }
    });
}

TEST(VectorSpans, MaskedAlphasAtEveryLevel) {
    // Every source alpha under greys from black to white, the mask's own alpha changing too.
    static constexpr std::uint16_t kGreys[] = {0, 1, 2, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
    std::vector<std::uint16_t> src, mask;
    std::mt19937 rng(11);
    for (std::uint32_t a = 0; a <= 0xFFFF; ++a) {
        src.insert(src.end(),
                   {static_cast<std::uint16_t>(rng()), static_cast<std::uint16_t>(rng()),
                    static_cast<std::uint16_t>(rng()), static_cast<std::uint16_t>(a)});
        const std::uint16_t g = a % 3 == 0 ? kGreys[a % 7] : static_cast<std::uint16_t>(rng());
        mask.insert(mask.end(),
                    {g, a % 5 == 0 ? g : static_cast<std::uint16_t>(rng()), g, static_cast<std::uint16_t>(rng())});
    }
    src.resize(src.size() - 4);  // an odd count
    const int pixels = static_cast<int>(src.size() / 4);
    ForEachSimdLevel([&](simd::Level) {
        std::vector<std::uint16_t> out(src.size(), 0xABCD);
        const int done = blend_vector::MaskAlphasVector(src.data(), mask.data(), pixels, out.data());
        ASSERT_GE(done, pixels - 3);
        ASSERT_LE(done, pixels);
        for (std::size_t i = 0; i < static_cast<std::size_t>(pixels); ++i) {
            const bool did = i < static_cast<std::size_t>(done);
            for (int c = 0; c < 3; ++c) ASSERT_EQ(out[i * 4 + c], did ? src[i * 4 + c] : 0xABCD) << i;
            const std::uint32_t want =
                blend::MaskedAlpha(src[i * 4 + 3], mask[i * 4], mask[i * 4 + 1], mask[i * 4 + 2]);
            ASSERT_EQ(out[i * 4 + 3], did ? want : 0xABCD) << "pixel " << i;
        }
    });
}

TEST(VectorSpans, SmoothLumKindsOverEverySourceAlpha) {
    // Every source alpha crosses each edge of kinds 30 and 31: the shaped alpha's zero (7281)
    // and jump to full (0x1FFF), and the switch from darkening to brightening (0x7FFF/0x8000).
    // Colours 0 and 1 brightened from full alpha reach 65537, past 16 bits, and must come out
    // white rather than wrapped. Each colour takes each channel, over transparent, partial and
    // opaque backdrops in turn.
    static constexpr std::uint16_t kColours[] = {0, 1, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
    static constexpr std::uint16_t kBackdrops[][4] = {
        {0x1234, 0xFFFF, 0, 0}, {0, 0x8000, 0xFFFF, 0x4000}, {0xFFFF, 0x7FFF, 1, 0xFFFE}, {0x8000, 0, 0xFFFF, 0xFFFF}};
    constexpr std::size_t kCount = std::size(kColours);
    std::vector<std::uint16_t> src, dst;
    for (std::uint32_t alpha = 0; alpha <= 0xFFFF; ++alpha) {
        for (std::size_t c = 0; c < kCount; ++c) {
            src.insert(src.end(),
                       {kColours[c], kColours[(c + 1) % kCount], kColours[(c + 2) % kCount],
                        static_cast<std::uint16_t>(alpha)});
            const auto& backdrop = kBackdrops[(alpha + c) % std::size(kBackdrops)];
            dst.insert(dst.end(), backdrop, backdrop + 4);
        }
    }
    auto opaqueDst = dst;
    for (std::size_t i = 3; i < opaqueDst.size(); i += 4) opaqueDst[i] = 0xFFFF;
    // Greys from none to full, with unequal channels whose sum does not divide by 3.
    std::vector<std::uint16_t> mask;
    for (std::size_t i = 0; i < src.size() / 4; ++i) {
        const auto g = static_cast<std::uint16_t>(i * 7);
        mask.insert(
            mask.end(),
            {g, static_cast<std::uint16_t>(0xFFFF - g / 2), static_cast<std::uint16_t>(i % 5 == 0 ? 0 : 0xFFFF), g});
    }
    ForEachSimdLevel([&](simd::Level) {
        for (int kind : {30, 31}) {
            for (std::uint32_t opacity : {256u, 181u}) {
                Check(kind, src, dst, opacity, false, false);
                Check(kind, src, dst, opacity, true, false);
                Check(kind, src, opaqueDst, opacity, true, true);
                Check(kind, src, dst, opacity, false, false, &mask);
            }
        }
    });
}

}  // namespace
}  // namespace orv::test
