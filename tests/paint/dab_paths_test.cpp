// The fast rows at every SIMD level against the general per-pixel path, on random canvases,
// tips, masks, textures and switches: every pixel must agree exactly.
#include <array>
#include <random>

#include "kit/test_hooks.h"
#include "paint_fixture.h"
#include "support/simd_levels.h"

namespace orv::test {
namespace {

class DabPathsTest : public PaintTest {
  protected:
    void TearDown() override {
        kit::UseGeneralDabPathOnly(false);
        PaintTest::TearDown();
    }

    // Paints once by the general path, then by the fast rows at every SIMD level, each from
    // the same start; paint() leaves its result and its carried colours in the two lists.
    template <class Paint>
    void CompareThePaths(Paint&& paint) {
        results.clear();
        carried.clear();
        kit::UseGeneralDabPathOnly(true);
        paint();
        kit::UseGeneralDabPathOnly(false);
        ForEachSimdLevel([&](simd::Level) {
            paint();
            ASSERT_EQ(results.back(), results.front());
            ASSERT_EQ(carried.back(), carried.front());
        });
    }

    std::vector<std::vector<std::uint16_t>> results, carried;
};

TEST_F(DabPathsTest, FastRowsEqualTheGeneralPath) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        CompareThePaths([&] {
            std::mt19937 random(static_cast<unsigned>(round));
            auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
            MakeImage(37, 29, 1, 24);
            // Canvas alphas cover the tint's three cases: 0, partial (incl. 0xFF00) and full.
            for (int y = 0; y < 29; ++y)
                for (int x = 0; x < 37; ++x) {
                    std::uint16_t* p = Pixel(1, x, y);
                    const int kind = pick(4);
                    for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<std::uint16_t>(random());
                    p[3] = kind == 0 ? 0
                        : kind == 1  ? 0xFFFF
                        : kind == 2  ? 0xFF00
                                     : static_cast<std::uint16_t>(random());
                }
            ORV_SetSize(3 + pick(21));
            SetTool(pick(4) == 0 ? 0.7f : 1.0f, pick(2) * 2, 150, 200, pick(3) * 100, pick(2) * 30, 2);
            ORV_SetAlpha(pick(2) == 0 ? 100 : pick(100));
            ORV_SetDensity(pick(2) == 0 ? 256 : 180);
            ORV_SetSolidBrushMode(pick(5) == 0);
            ORV_SetColor(pick(256), pick(256), pick(256));
            if (pick(3) == 0)
                for (std::size_t i = 0; i < 37 * 29; ++i)
                    state().mask.MaskPlane[i] = static_cast<std::uint16_t>(random());
            if (pick(3) == 0) {
                ORV_CreateTexture(1);
            }
            state().layers.Layers[1].AlphaLock = pick(4) == 0;
            ORV_SetImageBrushMode(0);
            if (pick(2) == 0) {  // the blend path, its remix, image brush mode and primary colour
                ORV_SetBlendStrength(1 + pick(256));
                ORV_SetBlendRemix(pick(2));
                ORV_SetImageBrushMode(pick(2));
                ORV_SetBlendPrimaryColorStrength(pick(2) == 0 ? pick(257) : 0);
                std::uint16_t* b = state().BlendBuffer.Pixels.data();
                for (std::size_t i = 0; i < 24 * 24; ++i) {
                    for (int ch = 0; ch < 3; ++ch) b[i * 4 + ch] = static_cast<std::uint16_t>(random());
                    b[i * 4 + 3] =
                        pick(3) == 0 ? 0xFFFF : static_cast<std::uint16_t>(random() % (pick(2) == 0 ? 4 : 65536));
                }
            }
            for (int dab = 0; dab < 6; ++dab) {
                if (pick(3) == 0) ORV_SetScaleSize(1 + pick(state().tool.Size));
                if (pick(4) == 0) ORV_SetEraseModeOn();
                if (pick(6) == 0) ORV_TempDisableBlend();
                ORV_DrawDabGrit(pick(45) - 4, pick(37) - 4);
                ORV_DecDrawingLength();
            }
            results.push_back(Pixels64(1));
            const auto& b = state().BlendBuffer.Pixels;
            carried.emplace_back(b.data(), b.data() + b.size());
        });
    }
}

// The kernels' shortcuts: grit holes (pairs of no and full coverage), fully covered tip
// centres, odd row ends, uniform canvases (opaque, 0xFF00, clear) and the paint layer as the
// target, with dabs laid over each other so that later ones meet what earlier ones left.
TEST_F(DabPathsTest, ShortcutsOfTheKernelsEqualTheGeneralPath) {
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        CompareThePaths([&] {
            std::mt19937 random(static_cast<unsigned>(1000 + round));
            auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
            MakeImage(41, 33, 1, 32);
            const std::uint16_t alpha =
                std::array<std::uint16_t, 3>{0xFFFF, 0xFF00, 0}[static_cast<std::size_t>(pick(3))];
            Fill(1, static_cast<std::uint16_t>(random()), static_cast<std::uint16_t>(random()),
                 static_cast<std::uint16_t>(random()), alpha);
            const bool paintLayer = pick(3) == 0;
            if (paintLayer) ORV_CreatePaintLayer(100, "Normal");
            ORV_SetSize(5 + pick(24));  // odd and even sides
            const bool grit = pick(3) != 0;
            SetTool(1.0f, grit ? 1 + pick(3) : 0, 150, 200, pick(2) * 128, 0, 3);
            ORV_SetAlpha(pick(3) == 0 ? pick(100) : 100);
            ORV_SetDensity(grit ? 100 + pick(156) : 256);
            ORV_SetSolidBrushMode(pick(4) == 0);
            ORV_SetColor(pick(256), pick(256), pick(256));
            state().layers.Layers[1].AlphaLock = pick(5) == 0;
            if (!paintLayer && pick(2) == 0) {
                ORV_SetBlendStrength(1 + pick(256));
                ORV_SetBlendRemix(pick(3) != 0);
                ORV_CopyBlendBufferSurface(20, 16, pick(2) * 64, 0);
            }
            for (int dab = 0; dab < 8; ++dab) {
                if (pick(8) == 0) ORV_SetEraseModeOn();
                ORV_DrawDabGrit(14 + pick(13), 10 + pick(13));
                ORV_DecDrawingLength();
            }
            results.push_back(paintLayer ? std::vector<std::uint16_t>(state().PaintLayer.Pixels.data(),
                                                                      state().PaintLayer.Pixels.data() + 41 * 33 * 4)
                                         : Pixels64(1));
            const auto& b = state().BlendBuffer.Pixels;
            carried.emplace_back(b.data(), b.data() + b.size());
            ORV_DeletePaintLayer();
        });
    }
}

// Large soft tips: rows whose fully covered middle is long enough to be written on its own
// and rows where it is painted with the pixels around it, under open and mottled masks,
// textures, erasing and alpha lock.
TEST_F(DabPathsTest, LongFullRunsOfSoftTipsEqualTheGeneralPath) {
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        CompareThePaths([&] {
            std::mt19937 random(static_cast<unsigned>(2000 + round));
            auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
            constexpr int kWidth = 120, kHeight = 104;
            MakeImage(kWidth, kHeight, 1, 100);
            Fill(1, static_cast<std::uint16_t>(random()), static_cast<std::uint16_t>(random()),
                 static_cast<std::uint16_t>(random()), pick(2) == 0 ? 0xFFFF : 0x8000);
            ORV_SetSize(64 + pick(37));
            SetTool(1.0f, 0, 150, 200, 64 + pick(65), 0, 3);
            ORV_SetAlpha(pick(3) == 0 ? 50 : 100);
            ORV_SetColor(pick(256), pick(256), pick(256));
            if (pick(2) == 0)  // mottled in a band across the dabs' middles, open elsewhere
                for (int i = 0; i < kWidth * 8; ++i)
                    state().mask.MaskPlane[static_cast<std::size_t>(48 * kWidth + i)] =
                        pick(2) == 0 ? 0xFFFF : static_cast<std::uint16_t>(random());
            if (pick(3) == 0) ORV_CreateTexture(1);
            state().layers.Layers[1].AlphaLock = pick(4) == 0;
            for (int dab = 0; dab < 4; ++dab) {
                if (pick(4) == 0) ORV_SetEraseModeOn();
                ORV_DrawDabGrit(40 + pick(40), 40 + pick(24));
                ORV_DecDrawingLength();
            }
            results.push_back(Pixels64(1));
            carried.emplace_back();
        });
    }
}

}  // namespace
}  // namespace orv::test
