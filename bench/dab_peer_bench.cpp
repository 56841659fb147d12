// ORV_DrawDabGrit as a host calls it, against pixman laying a precomputed 8-bit tip in the
// same run, and erasing against painting with the same tip.
//
// 16 lines of 16 dabs each on a 4096 x 4096 layer, dabs half a radius apart along a line as in
// a stroke, at radius 16, 32 and 64 (tool sizes 32, 64, 128):
//  - Dab/<hard|soft>/<size>: our dab, softness 0 or 128, mix mode 32, no grit, full opacity;
//  - PixmanDab/<hard|soft>/<size>: pixman's OVER of a solid colour through an 8-bit tip of
//    the same shape, precomputed once, onto an 8-bit layer of the same size;
//  - Erase/hard/<size>: our hard dab erasing (ORV_SetEraseModeOn before every dab), against
//    Dab/hard/<size>.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "api/engine_instance.h"
#include "bench_setups.h"
#include "orvcore.h"

#if defined(ORV_BENCH_HAVE_PIXMAN)
#  include <pixman.h>
#endif

namespace {

constexpr int kSide = 4096;
constexpr int kLines = 16, kDabsPerLine = 16;

int DabX(int i, int size) { return 256 + (i % kDabsPerLine) * size / 4; }
int DabY(int i) { return 128 + (i / kDabsPerLine) * 240; }

std::string Tag(const char* who, int softness, int size) {
    return std::string(who) + (softness == 0 ? "/hard/" : "/soft/") + std::to_string(size);
}

void Dabs(benchmark::State& state, int size, int softness, bool erase) {
    orv::bench::MakeDabCanvas(kSide, size, softness, 0, 256, 0);
    for (auto _ : state) {
        for (int i = 0; i < kLines * kDabsPerLine; ++i) {
            if (erase) ORV_SetEraseModeOn();
            ORV_DrawDabGrit(DabX(i, size), DabY(i));
            ORV_DecDrawingLength();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLines * kDabsPerLine);
    state.SetLabel(erase ? Tag("Dab", softness, size) : Tag("PixmanDab", softness, size));
    ORV_DeleteImage();
}

#if defined(ORV_BENCH_HAVE_PIXMAN)
// The tip as an 8-bit coverage square: 1 inside the disc; a soft tip falls off linearly over
// the outer half of the radius.
std::vector<std::uint8_t> TipPicture(int size, int softness, int stride) {
    std::vector<std::uint8_t> tip(static_cast<std::size_t>(stride) * size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            double v = d < 1 ? 1 : 0;
            if (softness > 0 && d >= 0.5) v = d < 1 ? (1 - d) * 2 : 0;
            tip[static_cast<std::size_t>(y) * stride + x] = static_cast<std::uint8_t>(std::lround(v * 255));
        }
    return tip;
}

void PixmanDab(benchmark::State& state, int size, int softness) {
    std::vector<std::uint32_t> layer(static_cast<std::size_t>(kSide) * kSide, 0xFFFFFFFFu);
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, layer.data(), kSide * 4);
    const int stride = (size + 3) / 4 * 4;
    std::vector<std::uint8_t> tipPixels = TipPicture(size, softness, stride);
    pixman_image_t* tip =
        pixman_image_create_bits(PIXMAN_a8, size, size, reinterpret_cast<std::uint32_t*>(tipPixels.data()), stride);
    const pixman_color_t colour{40 * 257, 90 * 257, 200 * 257, 0xFFFF};
    pixman_image_t* paint = pixman_image_create_solid_fill(&colour);
    for (auto _ : state) {
        for (int i = 0; i < kLines * kDabsPerLine; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, paint, tip, target, 0, 0, 0, 0, DabX(i, size) - size / 2,
                                     DabY(i) - size / 2, size, size);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLines * kDabsPerLine);
    pixman_image_unref(paint);
    pixman_image_unref(tip);
    pixman_image_unref(target);
}
#endif

const int kRegistered = [] {
    for (int softness : {0, 128})
        for (int size : {32, 64, 128}) {
#if defined(ORV_BENCH_HAVE_PIXMAN)
            benchmark::RegisterBenchmark(Tag("PixmanDab", softness, size).c_str(), PixmanDab, size, softness)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
#endif
            benchmark::RegisterBenchmark(Tag("Dab", softness, size).c_str(), Dabs, size, softness, false)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
            if (softness == 0)
                benchmark::RegisterBenchmark(Tag("Erase", softness, size).c_str(), Dabs, size, softness, true)
                    ->Unit(benchmark::kMicrosecond)
                    ->UseRealTime();
        }
    return 0;
}();

}  // namespace
