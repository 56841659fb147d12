// Resampling against two well-known single-threaded resamplers on the same picture, and the
// exact geometry (quarter turns, mirrors) against a memcpy of the same bytes.
//
// Resize: a 4000 x 3000 RGBA32 picture to 1000 x 750 ("down") and to 8000 x 6000 ("up") with
// Lanczos3, bicubic and bilinear. Every run allocates its output, as the baselines do. Each of
// our benchmarks appears twice, labelled once with each baseline; bench/ratios.py prints the
// ratios (below 1: faster than the baseline).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kit/buffer.h"
#include "kit/geometry.h"
#include "kit/resample.h"

#if defined(ORV_BENCH_HAVE_VIPS)
#  include "vips_run.h"
#endif

#include "photo_like_picture.h"

namespace {

using orv::kit::ImageView;
using orv::kit::ResampleFilter;

constexpr int kWidth = orv::bench::kPictureWidth, kHeight = orv::bench::kPictureHeight;

struct Job {
    const char* name;  // as the Pillow script spells it
    ResampleFilter filter;
    int width, height;
    const char* direction;
};

const Job kJobs[] = {
    {"lanczos3", ResampleFilter::Lanczos3, 1000, 750, "down"}, {"bicubic", ResampleFilter::Bicubic, 1000, 750, "down"},
    {"bilinear", ResampleFilter::Bilinear, 1000, 750, "down"}, {"lanczos3", ResampleFilter::Lanczos3, 8000, 6000, "up"},
    {"bicubic", ResampleFilter::Bicubic, 8000, 6000, "up"},    {"bilinear", ResampleFilter::Bilinear, 8000, 6000, "up"},
};

const std::vector<std::uint8_t>& Input() { return orv::bench::PhotoLikePicture(); }

std::string Name(const char* who, const Job& j) { return std::string(who) + "/" + j.name + "/" + j.direction; }

void Ours(benchmark::State& state, const Job* job) {
    const auto& input = Input();
    const ImageView in{const_cast<std::uint8_t*>(input.data()), kWidth, kHeight, 4, kWidth * 4};
    for (auto _ : state) {
        auto out = orv::kit::Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(job->width) * job->height * 4);
        const ImageView o{out.data(), job->width, job->height, 4, static_cast<std::ptrdiff_t>(job->width) * 4};
        if (!orv::kit::Resample(in, o, job->filter)) state.SkipWithError("resample refused");
        benchmark::DoNotOptimize(out.data());
    }
}

// Runs the Pillow script once (it repeats the resize itself) and reports its fastest run.
void Pillow(benchmark::State& state, const Job* job) {
    static const std::string raw = [] {
        const std::string path = "/tmp/orvcore_bench_geometry_input.rgba";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(Input().data(), 1, Input().size(), f);
            std::fclose(f);
        }
        return path;
    }();
    const std::string command = std::string("/usr/bin/python3 ") + ORV_BENCH_DIR + "/pillow_resize.py " + raw + " " +
        std::to_string(kWidth) + " " + std::to_string(kHeight) + " " + std::to_string(job->width) + " " +
        std::to_string(job->height) + " " + job->name + " 5";
    for (auto _ : state) {
        FILE* p = popen(command.c_str(), "r");
        double seconds = -1;
        if (p == nullptr || std::fscanf(p, "%lf", &seconds) != 1) seconds = -1;
        if (p != nullptr) pclose(p);
        if (seconds <= 0) {
            state.SkipWithError("Pillow is not available (scripts/install-bench-deps)");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

#if defined(ORV_BENCH_HAVE_VIPS)
bool StartVips() {
    static const bool started = [] {
        if (VIPS_INIT("orvcore_bench") != 0) return false;
        vips_concurrency_set(1);
        vips_cache_set_max(0);
        return true;
    }();
    return started;
}

VipsKernel KernelOf(const Job& j) {
    switch (j.filter) {
    case ResampleFilter::Bilinear: return VIPS_KERNEL_LINEAR;
    case ResampleFilter::Bicubic: return VIPS_KERNEL_CUBIC;
    default: return VIPS_KERNEL_LANCZOS3;
    }
}

// vips_reduce for reducing (the whole kernel, like ours); vips_resize for both directions.
void Vips(benchmark::State& state, const Job* job, bool reduce) {
    if (!StartVips()) {
        state.SkipWithError("libvips did not start");
        return;
    }
    const double scale = static_cast<double>(job->width) / kWidth;
    for (auto _ : state)
        orv::bench::RunVips(state, [&](VipsImage* in, VipsImage** out) {
            return reduce ? vips_reduce(in, out, 1 / scale, 1 / scale, "kernel", KernelOf(*job), nullptr)
                          : vips_resize(in, out, scale, "kernel", KernelOf(*job), nullptr);
        });
}
#endif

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
        benchmark::RegisterBenchmark(Name("Resize", j).c_str(), Ours, &j)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(Name("Pillow", j).c_str(), Pillow, &j)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
#if defined(ORV_BENCH_HAVE_VIPS)
        if (std::strcmp(j.direction, "down") == 0)
            benchmark::RegisterBenchmark(Name("VipsReduce", j).c_str(), Vips, &j, true)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        benchmark::RegisterBenchmark(Name("VipsResize", j).c_str(), Vips, &j, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
#endif
    }
    // The same runs again, each labelled with one baseline, so that every ratio is printed.
    for (const Job& j : kJobs) {
        auto label = [&j](const char* base) {
            return [&j, base](benchmark::State& state) {
                Ours(state, &j);
                state.SetLabel(Name(base, j) +
                               (std::strcmp(base, "Pillow") == 0 ? "/iterations:1/manual_time" : "/real_time"));
            };
        };
        benchmark::RegisterBenchmark((Name("Resize", j) + "/vs_pillow").c_str(), label("Pillow"))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
#if defined(ORV_BENCH_HAVE_VIPS)
        if (std::strcmp(j.direction, "down") == 0)
            benchmark::RegisterBenchmark((Name("Resize", j) + "/vs_vips_reduce").c_str(), label("VipsReduce"))
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        benchmark::RegisterBenchmark((Name("Resize", j) + "/vs_vips_resize").c_str(), label("VipsResize"))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
#endif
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
