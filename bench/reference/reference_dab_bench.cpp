// The reference renderer's dab on a fixed tiled 4096 x 4096 surface, at the same 256 centres
// and sizes as paint_bench.cpp: opaque, hardness 1 (softness 0) and 0.5 (softness 128),
// single-threaded like the engine. Its queued dabs are rendered at the end of each atomic
// batch, so one iteration is one batch of 256 dabs.
#include <benchmark/benchmark.h>
#include <omp.h>

extern "C" {
#include <mypaint-fixed-tiled-surface.h>
#include <mypaint-surface.h>
}

namespace {

constexpr int kSide = 4096;
constexpr int kDabsPerIteration = 256;

int DabX(int i) { return 128 + (i % 16) * 240 + (i * 37) % 61; }
int DabY(int i) { return 128 + (i / 16) * 240 + (i * 53) % 47; }

void ReferenceDab(benchmark::State& state) {
    omp_set_num_threads(1);
    const float radius = static_cast<float>(state.range(0)) * 0.5f;
    const float hardness = state.range(1) == 0 ? 1.0f : 0.5f;
    MyPaintFixedTiledSurface* fixed = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* surface = mypaint_fixed_tiled_surface_interface(fixed);
    for (auto _ : state) {
        mypaint_surface_begin_atomic(surface);
        for (int i = 0; i < kDabsPerIteration; ++i)
            mypaint_surface_draw_dab(surface, static_cast<float>(DabX(i)), static_cast<float>(DabY(i)), radius, 0.16f,
                                     0.35f, 0.78f, 1.0f, hardness, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(surface, &roi);
        benchmark::DoNotOptimize(roi);
    }
    state.SetItemsProcessed(state.iterations() * kDabsPerIteration);
    mypaint_surface_unref(surface);
}

BENCHMARK(ReferenceDab)
    ->Args({8, 0})
    ->Args({8, 128})
    ->Args({32, 0})
    ->Args({32, 128})
    ->Args({64, 0})
    ->Args({64, 128})
    ->Args({128, 0})
    ->Args({128, 128})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
