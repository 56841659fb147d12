// Flood fill and the marker search on 4000 x 4000 RGBA32 pictures, against one pass over the
// same picture. The label of each benchmark names its baseline; bench/ratios.py prints the
// ratios.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "api/engine_instance.h"
#include "draw/fill.h"
#include "kit/colour_word.h"
#include "kit/flood_fill.h"
#include "orvcore.h"

namespace {

constexpr int kSide = 4000;
constexpr std::size_t kPixels = static_cast<std::size_t>(kSide) * kSide;

std::vector<std::uint8_t> Uniform() { return std::vector<std::uint8_t>(kPixels * 4, 200); }

// Every colour of the first 256 x 256 candidates (blue 0, every green and red), over and over.
std::vector<std::uint8_t> FirstCandidates() {
    std::vector<std::uint8_t> p(kPixels * 4);
    for (std::size_t i = 0; i < kPixels; ++i) {
        p[i * 4] = static_cast<std::uint8_t>(i);
        p[i * 4 + 1] = static_cast<std::uint8_t>(i >> 8);
        p[i * 4 + 2] = 0;
        p[i * 4 + 3] = 255;
    }
    return p;
}

// One pass that reads every pixel and writes it back changed.
void ReadWritePass(benchmark::State& state) {
    auto p = Uniform();
    for (auto _ : state) {
        std::uint32_t* w = reinterpret_cast<std::uint32_t*>(p.data());
        for (std::size_t i = 0; i < kPixels; ++i) w[i] ^= 0x00010101u;
        benchmark::DoNotOptimize(p.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReadWritePass)->Unit(benchmark::kMillisecond)->UseRealTime();

// One pass that reads every pixel.
void ReadPass(benchmark::State& state) {
    const auto p = FirstCandidates();
    for (auto _ : state) {
        const std::uint32_t* w = reinterpret_cast<const std::uint32_t*>(p.data());
        std::uint32_t acc = 0;
        for (std::size_t i = 0; i < kPixels; ++i) acc |= w[i];
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(ReadPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole picture is one region; each fill alternates the colour, so each repaints it all.
void KitFloodFill(benchmark::State& state) {
    auto p = Uniform();
    const orv::kit::ImageView v{p.data(), kSide, kSide, 4, kSide * 4};
    std::uint8_t c = 0;
    for (auto _ : state) {
        c ^= 1;
        orv::kit::FloodFill(v, kSide / 2, kSide / 2, orv::kit::MakeWord(c, c, c, 255), 0, orv::kit::AlphaWrite::Write);
        benchmark::ClobberMemory();
    }
    state.SetLabel("ReadWritePass");
}
BENCHMARK(KitFloodFill)->Unit(benchmark::kMillisecond)->UseRealTime();

void FindUnusedColor(benchmark::State& state) {
    const auto p = FirstCandidates();
    for (auto _ : state) benchmark::DoNotOptimize(orv::FindUnusedColor(p.data(), kPixels));
    if (orv::FindUnusedColor(p.data(), kPixels) != 0x010000u) state.SkipWithError("wrong marker");
    state.SetLabel("ReadPass");
}
BENCHMARK(FindUnusedColor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole bucket tool on a layer: working copy, marker search, fill, recolour and the
// mask-weighted load back into 16 bits.
void IPLFloodFill(benchmark::State& state) {
    orv::api::ResetEngineForTests();
    ORV_CreateImage(nullptr, kSide, kSide, 64, 0);
    ORV_CreateLayer(1, kSide, kSide);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    int c = 0;
    for (auto _ : state) {
        c ^= 1;
        ORV_IPLFloodFill(c, c, c, kSide / 2, kSide / 2, 0, "Flood");
    }
    state.SetLabel("ReadWritePass");
    ORV_DeleteImage();
}
BENCHMARK(IPLFloodFill)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
