// Writing 100 frames of 1920 x 1080 to an uncompressed movie, against a memcpy of the same
// bytes in the same run. The writer's frames come from memory (the kit's AVI file) and from
// bitmap files on disk through ORV_WriteAVI, the way a host adds them. Movies go to the
// temporary folder and are removed after each run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/avi_file.h"
#include "orvcore.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kFrames = 100;

std::string ScratchPath(const char* name) {
    const char* folder = std::getenv("ORV_BENCH_SCRATCH");
    return (std::filesystem::path(folder != nullptr ? folder : std::filesystem::temp_directory_path().c_str()) /
            ("orv_bench_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// One frame's bits: 24-bit rows, bottom-up, as a bitmap stores them.
const std::vector<std::uint8_t>& FrameBits() {
    static std::vector<std::uint8_t> bits = [] {
        std::vector<std::uint8_t> b(orv::kit::AviFrameBytes(kWidth, kHeight));
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 5760);
        return b;
    }();
    return bits;
}

void MemcpyFrames(benchmark::State& state) {
    const std::vector<std::uint8_t>& frame = FrameBits();
    // Every frame lands in memory of its own, as the movie's frames land in pages of their own.
    std::vector<std::uint8_t> movie(frame.size() * kFrames, 1);
    for (auto _ : state) {
        for (int f = 0; f < kFrames; ++f) std::memcpy(movie.data() + frame.size() * f, frame.data(), frame.size());
        benchmark::DoNotOptimize(movie.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames * frame.size());
}
BENCHMARK(MemcpyFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes handed to the file system with plain write calls: what any writer pays.
void WriteFramesToFile(benchmark::State& state) {
    const std::vector<std::uint8_t>& frame = FrameBits();
    const std::string path = ScratchPath("raw.bin");
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        for (int i = 0; i < kFrames; ++i) std::fwrite(frame.data(), 1, frame.size(), f);
        std::fclose(f);
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames * frame.size());
    state.SetLabel("MemcpyFrames/real_time");
}
BENCHMARK(WriteFramesToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void AviFileFrames(benchmark::State& state) {
    const std::vector<std::uint8_t>& frame = FrameBits();
    const std::string path = ScratchPath("frames.avi");
    for (auto _ : state) {
        orv::kit::AviFile movie(path.c_str());
        movie.Begin({kWidth, kHeight, orv::kit::AviCodec::Uncompressed, 75, 40, 1000});
        for (int f = 0; f < kFrames; ++f)
            if (movie.AddFrame(frame) != orv::kit::AviFrameResult::Written) state.SkipWithError("frame not written");
        if (!movie.Finish()) state.SkipWithError("movie not finished");
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames * frame.size());
    state.SetLabel("MemcpyFrames/real_time");
}
BENCHMARK(AviFileFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteAviFromBitmaps(benchmark::State& state) {
    const std::string bitmap = ScratchPath("frame.bmp"), path = ScratchPath("bitmaps.avi");
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7 + i / 5760);
    ORV_WriteToFileRGB24(rgb.data(), kWidth, kHeight, bitmap.c_str(), ".bmp", 96);
    for (auto _ : state) {
        ORV_CreateAVI(path.c_str(), 40);
        for (int f = 0; f < kFrames; ++f)
            if (ORV_WriteAVI(bitmap.c_str()) != 1) state.SkipWithError("bitmap not loaded");
        ORV_CloseAVI();
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
    }
    std::remove(bitmap.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFrames * FrameBits().size());
    state.SetLabel("MemcpyFrames/real_time");
}
BENCHMARK(WriteAviFromBitmaps)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
