// Merges and view renders against the plain memory passes that bound them. The label of each
// benchmark names its baseline; bench/ratios.py prints the ratios.
//
//  - MergeLayer/<kind>: ORV_MergeLayer of one 4096 x 4096 layer onto another, against
//    ReadTwoWriteOne, a pass that reads two planes of that size and writes one;
//    MaskedMergeLayer/<kind> the same through a layer mask, against MergeLayer/<kind>.
//  - Render/...: ORV_Render of a 1920 x 1080 view over 8 visible layers, at 1:1 and at 4x
//    magnification against ReadLayers of the image area shown, and a 1:4 reduction of the
//    1:1 area against the 1:1 render and against ReadEveryFourthRow, the memory it must read.
//    RenderVsPixman is the 1:1 render again, against pixman laying the same 8 layers at 8 bits
//    and 80 % opacity into a 24-bit view: PixmanRender with "Normal" alone (its fastest path),
//    PixmanRenderKinds with the view's kinds; the faster is the baseline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "api/engine_instance.h"
#include "layers/blend_kinds.h"
#include "orvcore.h"

#if defined(ORV_BENCH_HAVE_PIXMAN)
#  include <pixman.h>
#endif

namespace {

constexpr int kSide = 4096;
constexpr std::size_t kValues = static_cast<std::size_t>(kSide) * kSide * 4;

// Pixels with every alpha case: transparent, partial and opaque, over changing colours.
void FillPattern(std::uint16_t* p, std::size_t pixels, std::uint32_t seed) {
    std::minstd_rand rng(seed);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t r = static_cast<std::uint32_t>(rng());
        p[i * 4] = static_cast<std::uint16_t>(r);
        p[i * 4 + 1] = static_cast<std::uint16_t>(r >> 7);
        p[i * 4 + 2] = static_cast<std::uint16_t>(i * 37);
        const std::uint32_t sel = (r >> 24) & 3;
        p[i * 4 + 3] = sel == 0 ? 0 : sel == 1 ? static_cast<std::uint16_t>(r >> 9) : 0xFFFF;
    }
}

std::uint16_t* PlaneOf(int layer) {
    return orv::api::Engine().layers.Layers[static_cast<std::size_t>(layer)].Pixels.data();
}

void MakeImage(int width, int height, int layers) {
    orv::api::ResetEngineForTests();
    ORV_CreateImage(nullptr, width, height, 64, 0);
    ORV_SetUndoLevels(1);
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    for (int l = 1; l <= layers; ++l) {
        ORV_CreateLayer(l, width, height);
        ORV_SetLayerOptions(l, 1, 0, 100, "Normal");
        FillPattern(PlaneOf(l), pixels, static_cast<std::uint32_t>(l));
    }
    ORV_SetLayer(1);
}

void ReadTwoWriteOne(benchmark::State& state) {
    std::vector<std::uint16_t> a(kValues), b(kValues);
    FillPattern(a.data(), kValues / 4, 1);
    FillPattern(b.data(), kValues / 4, 2);
    for (auto _ : state) {
        const std::uint16_t* s = a.data();
        std::uint16_t* d = b.data();
        for (std::size_t i = 0; i < kValues; ++i) d[i] = static_cast<std::uint16_t>((s[i] + d[i]) >> 1);
        benchmark::DoNotOptimize(d);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReadTwoWriteOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void MergeLayer(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    MakeImage(kSide, kSide, 2);
    ORV_SetLayerOptions(2, 1, 0, 90, orv::kBlendNames[static_cast<std::size_t>(kind)].data());
    for (auto _ : state) {
        ORV_MergeLayer(2, 1);
        benchmark::ClobberMemory();
    }
    state.SetLabel("ReadTwoWriteOne");
    ORV_DeleteImage();
}
BENCHMARK(MergeLayer)->DenseRange(0, orv::kBlendKindCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same merge through a "Layer Mask" layer above it, against the merge without one.
void MaskedMergeLayer(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    MakeImage(kSide, kSide, 3);
    ORV_SetLayerOptions(2, 1, 0, 90, orv::kBlendNames[static_cast<std::size_t>(kind)].data());
    ORV_SetLayerOptions(3, 1, 0, 100, "Layer Mask");
    for (auto _ : state) {
        ORV_MergeLayer(2, 1);
        benchmark::ClobberMemory();
    }
    state.SetLabel("MergeLayer/" + std::to_string(kind));
    ORV_DeleteImage();
}
BENCHMARK(MaskedMergeLayer)->Arg(0)->Arg(8)->Arg(27)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kViewWidth = 1920, kViewHeight = 1080, kViewLayers = 8;

// The 8 layers: the background and seven above it in a mix of common kinds.
void MakeViewImage() {
    MakeImage(kViewWidth, kViewHeight, kViewLayers);
    const char* kinds[] = {"Normal", "Multiply", "Normal", "Screen", "Overlay", "Normal", "Soft Light"};
    for (int l = 2; l <= kViewLayers; ++l) ORV_SetLayerOptions(l, 1, 0, 80, kinds[l - 2]);
    ORV_SetLayer(kViewLayers);
    ORV_SetViewSize(kViewWidth, kViewHeight);
}

// One pass that reads the area's pixels of every layer once.
void ReadLayers(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    MakeViewImage();
    const std::uint16_t* planes[kViewLayers];
    for (int l = 0; l < kViewLayers; ++l) planes[l] = PlaneOf(l + 1);
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (int y = 0; y < height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * kViewWidth * 4;
            for (int l = 0; l < kViewLayers; ++l) {
                const std::uint16_t* p = planes[l] + row;
                for (int i = 0; i < width * 4; ++i) sum += p[i];
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    ORV_DeleteImage();
}
BENCHMARK(ReadLayers)
    ->Args({kViewWidth, kViewHeight})
    ->Args({kViewWidth / 4, kViewHeight / 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The memory a 1:4 reduction cannot avoid: every 64-byte line of every fourth row of the 8
// layers, as its samples, 32 bytes apart, touch every line of the rows they read.
void ReadEveryFourthRow(benchmark::State& state) {
    MakeViewImage();
    const std::uint16_t* planes[kViewLayers];
    for (int l = 0; l < kViewLayers; ++l) planes[l] = PlaneOf(l + 1);
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (int y = 0; y < kViewHeight; y += 4) {
            const std::size_t row = static_cast<std::size_t>(y) * kViewWidth * 4;
            for (int l = 0; l < kViewLayers; ++l) {
                const std::uint16_t* p = planes[l] + row;
                for (int i = 0; i < kViewWidth * 4; i += 32) sum += p[i];
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    ORV_DeleteImage();
}
BENCHMARK(ReadEveryFourthRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Renders the view at up:down, the image area at (0, 0) of width x height, once per iteration.
void RenderLoop(benchmark::State& state, int up, int down, int width, int height) {
    MakeViewImage();
    ORV_SetScale(up, down);
    std::vector<std::uint8_t> view(static_cast<std::size_t>(kViewWidth) * kViewHeight * 3);
    for (auto _ : state) {
        ORV_Render(view.data(), kViewWidth * 3, 0, 0, width, height);
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
    ORV_DeleteImage();
}

void Render(benchmark::State& state) {
    const int up = static_cast<int>(state.range(0)), down = static_cast<int>(state.range(1));
    // At 1:1 and 1:4 the area is the whole image; at 4x its quarter fills the view.
    const int width = up > down ? kViewWidth / up : kViewWidth, height = up > down ? kViewHeight / up : kViewHeight;
    RenderLoop(state, up, down, width, height);
    if (up < down)
        state.SetLabel("Render/1/1");
    else
        state.SetLabel("ReadLayers/" + std::to_string(width) + "/" + std::to_string(height));
}
BENCHMARK(Render)->Args({1, 1})->Args({4, 1})->Args({1, 4})->Unit(benchmark::kMillisecond)->UseRealTime();

// The 1:4 reduction again, against the memory it must read.
void ReducedRender(benchmark::State& state) {
    RenderLoop(state, 1, 4, kViewWidth, kViewHeight);
    state.SetLabel("ReadEveryFourthRow");
}
BENCHMARK(ReducedRender)->Unit(benchmark::kMillisecond)->UseRealTime();

void RenderVsPixman(benchmark::State& state) {
    RenderLoop(state, 1, 1, kViewWidth, kViewHeight);
    state.SetLabel("PixmanRender | PixmanRenderKinds");
}
BENCHMARK(RenderVsPixman)->Unit(benchmark::kMillisecond)->UseRealTime();

#if defined(ORV_BENCH_HAVE_PIXMAN)
// The view's 8 layers at 8 bits (premultiplied, as pixman keeps them) laid over the first one
// at 80 % opacity, all with OVER or with the view's kinds, and the result stored into a 24-bit
// view.
void PixmanLayers(benchmark::State& state, bool kinds) {
    const std::size_t pixels = static_cast<std::size_t>(kViewWidth) * kViewHeight;
    std::vector<std::uint16_t> wide(pixels * 4);
    std::vector<std::vector<std::uint32_t>> layers(kViewLayers, std::vector<std::uint32_t>(pixels));
    pixman_image_t* images[kViewLayers];
    for (int l = 0; l < kViewLayers; ++l) {
        FillPattern(wide.data(), pixels, static_cast<std::uint32_t>(l + 1));
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint32_t a = wide[i * 4 + 3] >> 8;
            auto pre = [&](int c) { return (static_cast<std::uint32_t>(wide[i * 4 + c] >> 8) * a + 127) / 255; };
            layers[l][i] = a << 24 | pre(0) << 16 | pre(1) << 8 | pre(2);
        }
        images[l] =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewWidth, kViewHeight, layers[l].data(), kViewWidth * 4);
    }
    std::vector<std::uint32_t> work(pixels);
    std::vector<std::uint8_t> view(pixels * 3);
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kViewWidth, kViewHeight, work.data(), kViewWidth * 4);
    pixman_image_t* shown = pixman_image_create_bits(PIXMAN_r8g8b8, kViewWidth, kViewHeight,
                                                     reinterpret_cast<std::uint32_t*>(view.data()), kViewWidth * 3);
    const pixman_color_t opacity{0, 0, 0, 0xCCCC};
    pixman_image_t* mask = pixman_image_create_solid_fill(&opacity);
    const pixman_op_t ops[] = {PIXMAN_OP_OVER,    PIXMAN_OP_MULTIPLY, PIXMAN_OP_OVER,      PIXMAN_OP_SCREEN,
                               PIXMAN_OP_OVERLAY, PIXMAN_OP_OVER,     PIXMAN_OP_SOFT_LIGHT};
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, images[0], nullptr, target, 0, 0, 0, 0, 0, 0, kViewWidth, kViewHeight);
        for (int l = 1; l < kViewLayers; ++l)
            pixman_image_composite32(kinds ? ops[l - 1] : PIXMAN_OP_OVER, images[l], mask, target, 0, 0, 0, 0, 0, 0,
                                     kViewWidth, kViewHeight);
        pixman_image_composite32(PIXMAN_OP_SRC, target, nullptr, shown, 0, 0, 0, 0, 0, 0, kViewWidth, kViewHeight);
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(mask);
    pixman_image_unref(shown);
    pixman_image_unref(target);
    for (pixman_image_t* image : images) pixman_image_unref(image);
}
void PixmanRender(benchmark::State& state) { PixmanLayers(state, false); }
void PixmanRenderKinds(benchmark::State& state) { PixmanLayers(state, true); }
BENCHMARK(PixmanRender)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PixmanRenderKinds)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
