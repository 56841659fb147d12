// The kit's resampler on an RGBA32 picture against the single-threaded peers of
// bench/resize_export_bench.cpp, and the exact geometry (quarter turns, mirrors) against a
// memcpy of the same bytes.
//
// Resize: a 4000 x 3000 RGBA32 picture to 1000 x 750 ("down") and to 8000 x 6000 ("up") with
// Lanczos3, bicubic and bilinear. Every run allocates its output, as the peers do. The label
// lists the peers whose kernels widen when reducing, as ours do; bench/ratios.py prints the
// ratio to the fastest (below 1: faster than it).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/buffer.h"
#include "kit/geometry.h"
#include "kit/resample.h"
#include "photo_like_picture.h"

namespace {

using orv::kit::ImageView;
using orv::kit::ResampleFilter;

constexpr int kWidth = orv::bench::kPictureWidth, kHeight = orv::bench::kPictureHeight;

struct Job {
    const char* name;  // as bench/resize_export_bench.cpp names its peers
    ResampleFilter filter;
    int width, height;
    const char* direction;
};

const Job kJobs[] = {
    {"lanczos3", ResampleFilter::Lanczos3, 1000, 750, "down"}, {"bicubic", ResampleFilter::Bicubic, 1000, 750, "down"},
    {"bilinear", ResampleFilter::Bilinear, 1000, 750, "down"}, {"lanczos3", ResampleFilter::Lanczos3, 8000, 6000, "up"},
    {"bicubic", ResampleFilter::Bicubic, 8000, 6000, "up"},    {"bilinear", ResampleFilter::Bilinear, 8000, 6000, "up"},
};

std::string Name(const char* who, const Job& j) { return std::string(who) + "/" + j.name + "/" + j.direction; }

void Ours(benchmark::State& state, const Job* job) {
    const auto& input = orv::bench::PhotoLikePicture();
    const ImageView in{const_cast<std::uint8_t*>(input.data()), kWidth, kHeight, 4, kWidth * 4};
    for (auto _ : state) {
        auto out = orv::kit::Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(job->width) * job->height * 4);
        const ImageView o{out.data(), job->width, job->height, 4, static_cast<std::ptrdiff_t>(job->width) * 4};
        if (!orv::kit::Resample(in, o, job->filter)) state.SkipWithError("resample refused");
        benchmark::DoNotOptimize(out.data());
    }
}

// Quarter turns and mirrors of a 4096 x 4096 RGBA32 picture; the baseline copies its bytes.
constexpr int kSide = 4096;
constexpr std::size_t kBytes = static_cast<std::size_t>(kSide) * kSide * 4;

void CopyPicture(benchmark::State& state) {
    std::vector<std::uint8_t> a(kBytes, 1), b(kBytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), kBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}

template <class Op>
void Geometry(benchmark::State& state, Op op) {
    std::vector<std::uint8_t> a(kBytes), b(kBytes, 2);
    for (std::size_t i = 0; i < kBytes; ++i) a[i] = static_cast<std::uint8_t>(i * 7);
    const ImageView va{a.data(), kSide, kSide, 4, kSide * 4}, vb{b.data(), kSide, kSide, 4, kSide * 4};
    for (auto _ : state) {
        op(va, vb);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("CopyPicture/real_time");
}

const int kRegistered = [] {
    for (const Job& j : kJobs) {
        std::string peers = Name("Pillow", j) + "/iterations:1/manual_time | " + Name("VipsResize", j);
        if (std::strcmp(j.direction, "down") == 0) peers += " | " + Name("VipsReduce", j);
        benchmark::RegisterBenchmark(Name("Resize", j).c_str(),
                                     [&j, peers](benchmark::State& state) {
                                         Ours(state, &j);
                                         state.SetLabel(peers);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("CopyPicture", CopyPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
    using orv::kit::QuarterTurn;
    benchmark::RegisterBenchmark(
        "TurnClockwise",
        [](benchmark::State& s) {
            Geometry(s, [](const ImageView& a, const ImageView& b) { orv::kit::Turn(a, b, QuarterTurn::Clockwise); });
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("TurnCounterClockwise",
                                 [](benchmark::State& s) {
                                     Geometry(s, [](const ImageView& a, const ImageView& b) {
                                         orv::kit::Turn(a, b, QuarterTurn::CounterClockwise);
                                     });
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("FlipHorizontal",
                                 [](benchmark::State& s) {
                                     Geometry(
                                         s, [](const ImageView& a, const ImageView&) { orv::kit::FlipHorizontal(a); });
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("FlipVertical",
                                 [](benchmark::State& s) {
                                     Geometry(s,
                                              [](const ImageView& a, const ImageView&) { orv::kit::FlipVertical(a); });
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return 0;
}();

}  // namespace
