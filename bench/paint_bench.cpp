// Dab throughput on a 4096 x 4096 layer: disc tips of 8, 32, 64 and 128 pixels, hard
// (softness 0) and soft (softness 128), mix mode 32; plain, with grit, on the blend path and
// into a paint layer. Every benchmark paints the same 256 dab centres per iteration.
//
// In orvcore_bench the variants are measured against the plain dab of the same tip. In
// orvcore_paint_compare_bench (built only where the reference renderer is installed) every
// figure is measured against the reference renderer's dab of the same size and hardness.
#include <benchmark/benchmark.h>

#include <string>

#include "api/engine_instance.h"
#include "bench_setups.h"
#include "orvcore.h"

namespace {

constexpr int kSide = 4096;
constexpr int kDabsPerIteration = 256;

// The i-th dab centre: a 16 x 16 grid over the layer, jittered so that no two dabs align.
int DabX(int i) { return 128 + (i % 16) * 240 + (i * 37) % 61; }
int DabY(int i) { return 128 + (i / 16) * 240 + (i * 53) % 47; }

enum class Variant { Plain, Grit, Blend, PaintLayer };

const char* VariantName(Variant v) {
    switch (v) {
    case Variant::Plain: return "DabPlain";
    case Variant::Grit: return "DabGrit";
    case Variant::Blend: return "DabBlend";
    case Variant::PaintLayer: return "DabPaintLayer";
    }
    return "";
}

void MakeCanvas(int size, int softness, Variant v) {
    orv::bench::MakeDabCanvas(kSide, size, softness, v == Variant::Grit ? 3 : 0, v == Variant::Grit ? 200 : 256,
                              v == Variant::Blend ? 128 : 0);
    if (v == Variant::Blend) ORV_CopyBlendBufferSurface(kSide / 2, kSide / 2, 64, 0);
    if (v == Variant::PaintLayer) ORV_CreatePaintLayer(100, "Normal");
}

void Dabs(benchmark::State& state, Variant v) {
    const int size = static_cast<int>(state.range(0)), softness = static_cast<int>(state.range(1));
    MakeCanvas(size, softness, v);
    for (auto _ : state) {
        for (int i = 0; i < kDabsPerIteration; ++i) {
            ORV_DrawDabGrit(DabX(i), DabY(i));
            ORV_DecDrawingLength();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDabsPerIteration);
    // Appended piece by piece: GCC 12 at -O3 sees a false overlap in `"/" + std::string`
    // (-Wrestrict) and would stop the Release build.
    std::string tip = "/";
    tip += std::to_string(size);
    tip += '/';
    tip += std::to_string(softness);
#ifdef ORV_BENCH_WITH_REFERENCE
    state.SetLabel("ReferenceDab" + tip);
#else
    if (v != Variant::Plain) state.SetLabel(std::string("DabPlain") + tip);
#endif
    (void)VariantName;
    ORV_DeleteImage();
    ORV_DeletePaintLayer();
}

void DabPlain(benchmark::State& state) { Dabs(state, Variant::Plain); }
void DabGrit(benchmark::State& state) { Dabs(state, Variant::Grit); }
void DabBlend(benchmark::State& state) { Dabs(state, Variant::Blend); }
void DabPaintLayer(benchmark::State& state) { Dabs(state, Variant::PaintLayer); }

void TipSizes(benchmark::internal::Benchmark* b) {
    for (int size : {8, 32, 64, 128})
        for (int softness : {0, 128}) b->Args({size, softness});
    b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(DabPlain)->Apply(TipSizes);
BENCHMARK(DabGrit)->Apply(TipSizes);
BENCHMARK(DabBlend)->Apply(TipSizes);
BENCHMARK(DabPaintLayer)->Apply(TipSizes);

}  // namespace
