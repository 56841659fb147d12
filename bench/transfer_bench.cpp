// Whole-image transfers of a 4096 x 4096 image against a memcpy of the same bytes.
// The label of each benchmark names its baseline; bench/ratios.py prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "api/engine_instance.h"
#include "orvcore.h"
#include "os/clipboard.h"
#include "support/xvfb_server.h"

namespace {

constexpr int kSide = 4096;
constexpr std::size_t kPixels = static_cast<std::size_t>(kSide) * kSide;

void MakeImage() {
    orv::api::ResetEngineForTests();
    ORV_CreateImage(nullptr, kSide, kSide, 64, 0);
    ORV_CreateLayer(1, kSide, kSide);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    ORV_SetUndoLevels(2);
    ORV_SetUndoMB(4096);
}

void Memcpy(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(Memcpy)
    ->Arg(kPixels * 4)
    ->Arg(kPixels * 8)
    ->Arg(kPixels * 10)
    ->Arg(kPixels * 14)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void LoadRGBA32(benchmark::State& state) {
    MakeImage();
    std::vector<std::uint8_t> picture(kPixels * 4, 77);
    for (auto _ : state) benchmark::DoNotOptimize(ORV_LoadRGBA32(picture.data(), kSide * 4, 0));
    state.SetLabel("Memcpy/" + std::to_string(kPixels * 4));
    ORV_DeleteImage();
}
BENCHMARK(LoadRGBA32)->Unit(benchmark::kMillisecond)->UseRealTime();

void GetRGBA32Layer(benchmark::State& state) {
    MakeImage();
    std::vector<std::uint8_t> picture(kPixels * 4);
    for (auto _ : state) {
        ORV_GetRGBA32Layer(picture.data(), kSide * 4, 1);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetLabel("Memcpy/" + std::to_string(kPixels * 4));
    ORV_DeleteImage();
}
BENCHMARK(GetRGBA32Layer)->Unit(benchmark::kMillisecond)->UseRealTime();

void GetRGBA64Layer(benchmark::State& state) {
    MakeImage();
    std::vector<std::uint8_t> picture(kPixels * 8);
    for (auto _ : state) {
        ORV_GetRGBA64Layer(picture.data(), kSide * 8, 1);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetLabel("Memcpy/" + std::to_string(kPixels * 8));
    ORV_DeleteImage();
}
BENCHMARK(GetRGBA64Layer)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole-image save moves the layer and the mask (10 bytes a pixel): the former state into
// the new entry and the present state into the back buffer.
// Measured in the steady state of a full history, where each save evicts the oldest entry.
void SaveUndoBuffer(benchmark::State& state) {
    MakeImage();
    for (int i = 0; i < 3; ++i) ORV_SaveUndoBuffer();
    for (auto _ : state) ORV_SaveUndoBuffer();
    state.SetLabel("Memcpy/" + std::to_string(kPixels * 10));
    ORV_DeleteImage();
}
BENCHMARK(SaveUndoBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

// A private display for the clipboard, started on first use and ended with the program.
bool StartDisplay() {
    static orv_xvfb server{-1, -1};
    static const bool started = [] {
        if (!orv_xvfb_available() || !orv_xvfb_start(&server, "640x480x24")) return false;
        std::atexit([] {
            orv::os::CloseClipboard();
            orv_xvfb_stop(&server);
        });
        return true;
    }();
    return started;
}

// Copying the layer to the clipboard and pasting it back at (0, 0), through the mask (active
// and fully selected, as after ORV_CreateImage). The traffic it cannot avoid: the layer read
// (8 bytes a pixel), the mask read (2) and the 8-bit picture written (4) on the way out; the
// picture read (4), the mask read (2) and the layer written (8) on the way back. 28 bytes a
// pixel, as much as a memcpy of 14 bytes a pixel reads and writes.
void ClipboardRoundTrip(benchmark::State& state) {
    if (!StartDisplay()) {
        state.SkipWithError("Xvfb is not installed (scripts/install-deps installs it)");
        return;
    }
    MakeImage();
    std::vector<std::uint8_t> picture(kPixels * 4);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 7 + (i >> 14));
    ORV_LoadRGBA32(picture.data(), kSide * 4, 0);
    for (auto _ : state) {
        ORV_ToClipboard();
        if (ORV_FromClipboardInto(0, 0) != 1) {
            state.SkipWithError("the paste found no picture");
            break;
        }
    }
    state.SetLabel("Memcpy/" + std::to_string(kPixels * 14));
    ORV_DeleteImage();
}
BENCHMARK(ClipboardRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
