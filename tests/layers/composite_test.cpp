// CompositeLayer's span loops against the one-pixel arithmetic at every SIMD level, its
// clipping, and the merges.
#include <cstdint>
#include <random>
#include <vector>

#include "layers/blend_arith.h"
#include "layers/blend_kinds.h"
#include "layers/composite.h"
#include "support/engine_fixture.h"
#include "support/simd_levels.h"

namespace orv::test {
namespace {

using blend::Pixel;

// Random channels with the alpha extremes mixed in, so every branch of every kind is taken.
std::vector<std::uint16_t> RandomPlane(int pixels, std::uint32_t seed) {
    static constexpr std::uint16_t kAlphas[] = {0, 1, 0x7FFE, 0x7FFF, 0x8000, 0xFEFF, 0xFF00, 0xFFFE, 0xFFFF};
    std::mt19937 rng(seed);
    std::vector<std::uint16_t> v(static_cast<std::size_t>(pixels) * 4);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto r = static_cast<std::uint16_t>(rng());
        v[i] = (rng() % 3 == 0) ? kAlphas[rng() % 9] : r;
    }
    return v;
}

Pixel At(const std::vector<std::uint16_t>& p, std::size_t i) {
    return {p[i * 4], p[i * 4 + 1], p[i * 4 + 2], p[i * 4 + 3]};
}

TEST(CompositeLayer, EverySpanLoopMatchesThePixelArithmetic) {
    // An odd width so that the vector loops' tails are exercised too; a masked span longer
    // than one block of the masked copy; the mask read from a plane of its own and from the
    // destination itself (a merge onto the "Layer Mask" layer), which each pixel reads before
    // it is written.
    constexpr int kW = 293, kH = 2;
    enum class MaskFrom { kNone, kOwnPlane, kDestination };
    const auto src = RandomPlane(kW * kH, 1);
    const auto mask = RandomPlane(kW * kH, 2);
    const auto dst0 = RandomPlane(kW * kH, 3);
    ForEachSimdLevel([&](simd::Level) {
        for (int kind = -1; kind <= kBlendKindCount; ++kind) {
            for (MaskFrom from : {MaskFrom::kNone, MaskFrom::kOwnPlane, MaskFrom::kDestination}) {
                for (std::uint8_t keep : {0, 1}) {
                    for (int opacity : {256, 200, 0}) {
                        auto dst = dst0;
                        const std::vector<std::uint16_t>& maskValues = from == MaskFrom::kOwnPlane ? mask : dst0;
                        const ConstPlane64 maskPlane = from == MaskFrom::kNone ? ConstPlane64{}
                            : from == MaskFrom::kOwnPlane ? ConstPlane64{mask.data(), kW, kH, kW * 4}
                                                          : ConstPlane64{dst.data(), kW, kH, kW * 4};
                        CompositeLayer({src.data(), kW, kH, kW * 4}, 0, 0, kW, kH, maskPlane,
                                       {dst.data(), kW, kH, kW * 4}, kind,
                                       from != MaskFrom::kNone ? kMaskModeLayerMask : 0, opacity, keep);
                        for (std::size_t i = 0; i < std::size_t{kW * kH}; ++i) {
                            Pixel s = At(src, i);
                            if (from != MaskFrom::kNone)
                                s.a = blend::MaskedAlpha(s.a, maskValues[i * 4], maskValues[i * 4 + 1],
                                                         maskValues[i * 4 + 2]);
                            const Pixel want = blend::CompositePixel(kind, s, At(dst0, i),
                                                                     static_cast<std::uint32_t>(opacity), keep != 0);
                            ASSERT_EQ(At(dst, i), want)
                                << "kind " << kind << " mask " << static_cast<int>(from) << " keep " << int{keep}
                                << " opacity " << opacity << " pixel " << i;
                        }
                    }
                }
            }
        }
    });
}

TEST(CompositeLayer, ClipsTheAreaAndIgnoresAMaskWithoutMaskMode) {
    constexpr int kW = 4, kH = 3;
    std::vector<std::uint16_t> src(kW * kH * 4, 0xFFFF), dst(kW * kH * 4, 0), black(kW * kH * 4, 0);
    // Area from (-2, 1) of 100 x 100: only rows 1..2 of every column change.
    CompositeLayer({src.data(), kW, kH, kW * 4}, -2, 1, 100, 100, {black.data(), kW, kH, kW * 4},
                   {dst.data(), kW, kH, kW * 4}, 0, 0, 256, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) EXPECT_EQ(dst[(y * kW + x) * 4 + 3], y == 0 ? 0 : 0xFFFE) << x << "," << y;
    // Degenerate areas and empty planes touch nothing; an opacity above 256 acts as 256.
    const auto before = dst;
    CompositeLayer({src.data(), kW, kH, kW * 4}, 0, 0, -5, 2, {}, {dst.data(), kW, kH, kW * 4}, 0, 0, 256, 0);
    CompositeLayer({src.data(), kW, kH, kW * 4}, kW, 0, 5, 2, {}, {dst.data(), kW, kH, kW * 4}, 0, 0, 256, 0);
    CompositeLayer({}, 0, 0, kW, kH, {}, {dst.data(), kW, kH, kW * 4}, 0, 0, 256, 0);
    EXPECT_EQ(dst, before);
    std::vector<std::uint16_t> a(4, 0), b(4, 0);
    const std::uint16_t white[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    CompositeLayer({white, 1, 1, 4}, 0, 0, 1, 1, {}, {a.data(), 1, 1, 4}, 0, 0, 100000, 0);
    CompositeLayer({white, 1, 1, 4}, 0, 0, 1, 1, {}, {b.data(), 1, 1, 4}, 0, 0, 256, 0);
    EXPECT_EQ(a, b);
}

TEST(CompositeLayer, EverySourceAlphaMatchesThePixelArithmetic) {
    // One row holding every source alpha once, so that each threshold of each kind is crossed.
    constexpr int kW = 0x10000;
    auto src = RandomPlane(kW, 4);
    const auto dst0 = RandomPlane(kW, 5);
    for (int i = 0; i < kW; ++i) src[static_cast<std::size_t>(i) * 4 + 3] = static_cast<std::uint16_t>(i);
    ForEachSimdLevel([&](simd::Level) {
        std::vector<std::uint16_t> dst;
        for (int kind = 0; kind < kBlendKindCount; ++kind) {
            for (int opacity : {256, 255}) {
                dst = dst0;
                CompositeLayer({src.data(), kW, 1, kW * 4}, 0, 0, kW, 1, {}, {dst.data(), kW, 1, kW * 4}, kind, 0,
                               opacity, 0);
                for (std::size_t i = 0; i < std::size_t{kW}; ++i) {
                    const Pixel want = blend::CompositePixel(kind, At(src, i), At(dst0, i),
                                                             static_cast<std::uint32_t>(opacity), false);
                    ASSERT_EQ(At(dst, i), want) << "kind " << kind << " opacity " << opacity << " alpha " << i;
                }
            }
        }
    });
}

TEST(CompositeLayer, QuotientKindsAtExactMultiples) {
    // Divisors that are powers of two and squares of small numbers make many quotients whole,
    // where a quotient taken from a rounded division is most likely to be one off.
    std::vector<std::uint16_t> src, dst;
    for (std::uint32_t d : {1u, 2u, 3u, 4u, 9u, 16u, 255u, 256u, 4096u, 32768u, 65534u, 65535u}) {
        for (std::uint32_t b = 0; b <= 0xFFFF; b += 251) {
            for (std::uint32_t s : {0xFFFFu - d, d, 0xFFFFu - b}) {
                src.insert(src.end(),
                           {static_cast<std::uint16_t>(s), static_cast<std::uint16_t>(0xFFFF - d),
                            static_cast<std::uint16_t>(d), 0xFFFF});
                dst.insert(dst.end(),
                           {static_cast<std::uint16_t>(b), static_cast<std::uint16_t>(d),
                            static_cast<std::uint16_t>(0xFFFF - b), 0xFFFF});
            }
        }
    }
    const int n = static_cast<int>(src.size() / 4);
    ForEachSimdLevel([&](simd::Level) {
        for (int kind = 11; kind <= 14; ++kind) {
            auto out = dst;
            CompositeLayer({src.data(), n, 1, n * 4}, 0, 0, n, 1, {}, {out.data(), n, 1, n * 4}, kind, 0, 256, 0);
            for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
                ASSERT_EQ(At(out, i), blend::CompositePixel(kind, At(src, i), At(dst, i), 256, false))
                    << kind << " " << i;
        }
    });
}

using Merge = EngineTest;

// Fills a slot's image area with one RGBA64 colour.
void Fill(EngineState& s, int layer, std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t a) {
    std::uint16_t* p = s.layers.Layers[static_cast<std::size_t>(layer)].Pixels.data();
    for (std::size_t i = 0; i < s.ImagePixels(); ++i, p += 4) {
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
}

TEST_F(Merge, LayerMaskAboveLetsTheLayerThroughOnlyUnderWhite) {
    MakeImage(4, 1);
    for (int l : {2, 3}) ASSERT_EQ(ORV_CreateLayer(l, 4, 1), 1);
    ORV_SetLayerOptions(2, 1, 0, 100, "Normal");
    ORV_SetLayerOptions(3, 1, 0, 100, "Layer Mask");
    Fill(state(), 1, 0, 0, 0, 0xFFFF);
    Fill(state(), 2, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    Fill(state(), 3, 0, 0, 0, 0xFFFF);
    std::uint16_t* m = state().layers.Layers[3].Pixels.data();
    m[0] = m[1] = m[2] = 0xFFFF;  // pixel 0 white
    m[4] = m[5] = m[6] = 0x8000;  // pixel 1 mid grey
    m[8 + 3] = 0;                 // pixel 2 black, its alpha not read
    ORV_MergeLayer(2, 1);
    const auto p = Pixels64(1);
    EXPECT_EQ(p[0], 0xFFFD) << "white mask: a = 0xFFFE";
    EXPECT_EQ(p[4], ((0x8000u * 0xFFFFu) >> 16) - 1) << "grey mask halves the source";
    EXPECT_EQ(p[8], 0);
    EXPECT_EQ(p[12], 0);
    // With the mask layer hidden (or layer 2 at the top) the whole layer comes through.
    ORV_SetLayerOptions(3, 0, 0, 100, "Layer Mask");
    Fill(state(), 1, 0, 0, 0, 0xFFFF);
    ORV_MergeLayer(2, 1);
    EXPECT_EQ(Pixels64(1)[8], 0xFFFE);
}

TEST_F(Merge, UsesTheLayersKindAndOpacityAndLeavesTheSource) {
    MakeImage(2, 1);
    ASSERT_EQ(ORV_CreateLayer(2, 2, 1), 1);
    ORV_SetLayerOptions(2, 0, 0, 50, "Multiply");  // hidden: a merge does not look
    Fill(state(), 1, 0x8000, 0x8000, 0x8000, 0xFFFF);
    Fill(state(), 2, 0, 0x4000, 0xFFFF, 0xFFFF);
    const auto source = Pixels64(2);
    ORV_MergeLayer(2, 1);
    const auto p = Pixels64(1);
    const Pixel want =
        blend::CompositePixel(1, {0, 0x4000, 0xFFFF, 0xFFFF}, {0x8000, 0x8000, 0x8000, 0xFFFF}, 128, false);
    EXPECT_EQ(At(p, 0), want);
    EXPECT_EQ(Pixels64(2), source);
}

TEST_F(Merge, IntoAHostPlane) {
    MakeImage(3, 2);
    ASSERT_EQ(ORV_CreateLayer(2, 3, 2), 1);
    ORV_SetLayerOptions(2, 1, 0, 100, "Screen");
    Fill(state(), 2, 0x4000, 0x4000, 0x4000, 0xFFFF);
    std::vector<std::uint16_t> host(3 * 2 * 4, 0x8000);
    ORV_MergeLayerInto(2, host.data());
    const Pixel want =
        blend::CompositePixel(2, {0x4000, 0x4000, 0x4000, 0xFFFF}, {0x8000, 0x8000, 0x8000, 0x8000}, 256, false);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(At(host, i), want);
}

TEST_F(Merge, BadArgumentsChangeNothing) {
    MakeImage(2, 2);
    ASSERT_EQ(ORV_CreateLayer(2, 2, 2), 1);
    ASSERT_EQ(ORV_CreateLayer(4, 1, 1), 1);  // smaller than the image
    Fill(state(), 1, 1, 2, 3, 0xFFFF);
    const auto before = Pixels64(1);
    ORV_MergeLayer(-1, 1);
    ORV_MergeLayer(64, 1);
    ORV_MergeLayer(2, 64);
    ORV_MergeLayer(2, -7);
    ORV_MergeLayer(5, 1);  // empty slot
    ORV_MergeLayer(4, 1);  // too small a source
    ORV_MergeLayer(2, 4);  // too small a target
    ORV_MergeLayerInto(2, nullptr);
    ORV_MergeLayerInto(99, nullptr);
    EXPECT_EQ(Pixels64(1), before);
    ORV_DeleteImage();
    ORV_MergeLayer(2, 1);
    std::uint16_t host[4] = {};
    ORV_MergeLayerInto(2, host);
    EXPECT_EQ(host[3], 0);
}

TEST_F(Merge, ALayerOntoItself) {
    MakeImage(2, 1);
    Fill(state(), 1, 0x8000, 0, 0xFFFF, 0xFFFF);
    ORV_MergeLayer(1, 1);
    const Pixel want = blend::CompositePixel(0, {0x8000, 0, 0xFFFF, 0xFFFF}, {0x8000, 0, 0xFFFF, 0xFFFF}, 256, false);
    EXPECT_EQ(At(Pixels64(1), 1), want);
}

}  // namespace
}  // namespace orv::test
