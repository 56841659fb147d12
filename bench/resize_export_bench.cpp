// ORV_IPLResize as a host calls it, against single-threaded peers resizing the same picture in
// the same run, and the whole-layer geometry exports against the memory they must move.
//
//  - Export/<filter>/<down|up>: one 4000 x 3000 layer to 1000 x 750 or 8000 x 6000 through
//    ORV_IPLResize (the 16-bit layer read, resampled and written back as a new layer). The
//    peers resize the same picture at 8 bits in memory, allocating their output as a host
//    would: OpenCV/<interpolation>, Pillow/<filter>, VipsReduce, VipsResize, VipsShrink. Each
//    export's label lists the peers it is measured against (bench/ratios.py takes the fastest):
//    when reducing, only peers whose kernel widens with the reduction as ours does (Pillow and
//    libvips; OpenCV's area average for "Box"), when enlarging every peer.
//  - AllLayers/<operation>: resize, crop, both quarter turns and both mirrors over four layers
//    of 4000 x 3000, against CopyLayers, a copy of those planes into planes of the same size.
//
// Each timed call starts from the same layers: the layers a call replaced are restored
// outside the timed part.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "api/engine_instance.h"
#include "orvcore.h"
#include "photo_like_picture.h"

#if defined(ORV_BENCH_HAVE_OPENCV)
#  include <opencv2/core.hpp>
#  include <opencv2/imgproc.hpp>
#endif
#if defined(ORV_BENCH_HAVE_VIPS)
#  include "vips_run.h"
#endif

namespace {

constexpr int kWidth = orv::bench::kPictureWidth, kHeight = orv::bench::kPictureHeight;
constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

// The same picture as a 16-bit layer, with changing low bytes as painting leaves them.
const std::vector<std::uint16_t>& Picture16() {
    static const std::vector<std::uint16_t> picture = [] {
        const auto& p8 = orv::bench::PhotoLikePicture();
        std::vector<std::uint16_t> p(p8.size());
        for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint16_t>(p8[i] << 8 | ((i * 37) & 0xFF));
        return p;
    }();
    return picture;
}

std::uint16_t* PlaneOf(int layer) {
    return orv::api::Engine().layers.Layers[static_cast<std::size_t>(layer)].Pixels.data();
}

// Gives slots 1..layers the picture at the image size again, outside the timed part.
void RestoreLayers(int layers) {
    for (int l = 1; l <= layers; ++l) {
        auto& slot = orv::api::Engine().layers.Layers[static_cast<std::size_t>(l)];
        if (slot.Width != kWidth || slot.Height != kHeight || !slot.HasPlane()) ORV_CreateLayer(l, kWidth, kHeight);
        std::memcpy(PlaneOf(l), Picture16().data(), kPixels * 8);
    }
}

void MakeImage(int layers) {
    orv::api::ResetEngineForTests();
    ORV_IPLInit(0);
    ORV_CreateImage(nullptr, kWidth, kHeight, 64, 0);
    ORV_SetUndoLevels(1);
    for (int l = 1; l <= layers; ++l) {
        ORV_CreateLayer(l, kWidth, kHeight);
        ORV_SetLayerOptions(l, 1, 0, 100, "Normal");
    }
    ORV_SetLayer(1);
    RestoreLayers(layers);
}

using Clock = std::chrono::steady_clock;

template <class Call>
void TimeExport(benchmark::State& state, int layers, Call&& call) {
    MakeImage(layers);
    for (auto _ : state) {
        const auto start = Clock::now();
        call();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::ClobberMemory();
        RestoreLayers(layers);
    }
    ORV_DeleteImage();
}

struct Job {
    const char* filter;  // the export's name for it
    const char* tag;     // the benchmark's name for it
    int width, height;
    const char* direction;
};

const Job kJobs[] = {
    {"Nearest Neighbor", "nearest", 1000, 750, "down"},
    {"Nearest Neighbor", "nearest", 8000, 6000, "up"},
    {"Bilinear", "bilinear", 1000, 750, "down"},
    {"Bilinear", "bilinear", 8000, 6000, "up"},
    {"Bicubic", "bicubic", 1000, 750, "down"},
    {"Bicubic", "bicubic", 8000, 6000, "up"},
    {"Box", "box", 1000, 750, "down"},
    {"Box", "box", 8000, 6000, "up"},
    {"Lanczos3", "lanczos3", 1000, 750, "down"},
    {"Lanczos3", "lanczos3", 8000, 6000, "up"},
};

bool Down(const Job& j) { return std::strcmp(j.direction, "down") == 0; }
std::string Name(const char* who, const Job& j) { return std::string(who) + "/" + j.tag + "/" + j.direction; }

void Export(benchmark::State& state, const Job* job, std::string peers) {
    TimeExport(state, 1, [job] { ORV_IPLResize(job->width, job->height, job->filter); });
    state.SetLabel(peers);
}

// Runs the Pillow script once (it repeats the resize itself) and reports its median run.
void Pillow(benchmark::State& state, const Job* job) {
    static const std::string raw = [] {
        const char* dir = std::getenv("TMPDIR");
        const std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/orvcore_bench_resize_input.rgba";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f != nullptr) {
            std::fwrite(orv::bench::PhotoLikePicture().data(), 1, orv::bench::PhotoLikePicture().size(), f);
            std::fclose(f);
        }
        return path;
    }();
    const std::string command = std::string("/usr/bin/python3 ") + ORV_BENCH_DIR + "/pillow_resize.py " + raw + " " +
        std::to_string(kWidth) + " " + std::to_string(kHeight) + " " + std::to_string(job->width) + " " +
        std::to_string(job->height) + " " + job->tag + " 5";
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

#if defined(ORV_BENCH_HAVE_OPENCV)
void OpenCV(benchmark::State& state, const Job* job, int interpolation) {
    cv::setNumThreads(1);
    const cv::Mat in(kHeight, kWidth, CV_8UC4, const_cast<std::uint8_t*>(orv::bench::PhotoLikePicture().data()));
    for (auto _ : state) {
        cv::Mat out;
        cv::resize(in, out, cv::Size(job->width, job->height), 0, 0, interpolation);
        benchmark::DoNotOptimize(out.data);
    }
}
#endif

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

enum class VipsWay { Reduce, Resize, Shrink };

void Vips(benchmark::State& state, const Job* job, VipsWay way, VipsKernel kernel) {
    if (!StartVips()) {
        state.SkipWithError("libvips did not start");
        return;
    }
    const double scale = static_cast<double>(job->width) / kWidth;
    for (auto _ : state)
        orv::bench::RunVips(state, [&](VipsImage* in, VipsImage** out) {
            switch (way) {
            case VipsWay::Reduce: return vips_reduce(in, out, 1 / scale, 1 / scale, "kernel", kernel, nullptr);
            case VipsWay::Resize: return vips_resize(in, out, scale, "kernel", kernel, nullptr);
            case VipsWay::Shrink: break;
            }
            return vips_shrink(in, out, 1 / scale, 1 / scale, nullptr);
        });
}
#endif

// The four layers' planes copied into planes of the same size: the least memory any
// whole-layer operation moves.
void CopyLayers(benchmark::State& state) {
    std::vector<std::uint16_t> from(kPixels * 4 * 4, 1), to(kPixels * 4 * 4, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

constexpr int kAllLayers = 4;

template <class Call>
void AllLayers(benchmark::State& state, Call call) {
    TimeExport(state, kAllLayers, call);
    state.SetLabel("CopyLayers");
}

const int kRegistered = [] {
    auto manual = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseManualTime(); };
    for (const Job& j : kJobs) {
        std::string peers;
        auto peer = [&](const std::string& name, bool widens) {
            if (!Down(j) || widens) peers += (peers.empty() ? "" : " | ") + name;
        };
        const bool box = std::strcmp(j.tag, "box") == 0, nearest = std::strcmp(j.tag, "nearest") == 0;
        benchmark::RegisterBenchmark(Name("Pillow", j).c_str(), Pillow, &j)->Apply(manual)->Iterations(1);
        peer(Name("Pillow", j) + "/iterations:1/manual_time", true);
#if defined(ORV_BENCH_HAVE_OPENCV)
        int interpolation = -1;
        if (nearest) interpolation = cv::INTER_NEAREST;
        if (std::strcmp(j.tag, "bilinear") == 0) interpolation = cv::INTER_LINEAR;
        if (std::strcmp(j.tag, "bicubic") == 0) interpolation = cv::INTER_CUBIC;
        if (std::strcmp(j.tag, "lanczos3") == 0) interpolation = cv::INTER_LANCZOS4;
        if (box && Down(j)) interpolation = cv::INTER_AREA;
        if (interpolation >= 0) {
            benchmark::RegisterBenchmark(Name("OpenCV", j).c_str(), OpenCV, &j, interpolation)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            // OpenCV's kernels keep their width when reducing; its area average is a box.
            peer(Name("OpenCV", j), nearest || box);
        }
#endif
#if defined(ORV_BENCH_HAVE_VIPS)
        VipsKernel kernel = VIPS_KERNEL_LANCZOS3;
        if (nearest) kernel = VIPS_KERNEL_NEAREST;
        if (std::strcmp(j.tag, "bilinear") == 0) kernel = VIPS_KERNEL_LINEAR;
        if (std::strcmp(j.tag, "bicubic") == 0) kernel = VIPS_KERNEL_CUBIC;
        if (box) {
            if (Down(j)) {
                benchmark::RegisterBenchmark(Name("VipsShrink", j).c_str(), Vips, &j, VipsWay::Shrink, kernel)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
                peer(Name("VipsShrink", j), true);
            }
        } else {
            if (Down(j)) {
                benchmark::RegisterBenchmark(Name("VipsReduce", j).c_str(), Vips, &j, VipsWay::Reduce, kernel)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
                peer(Name("VipsReduce", j), true);
            }
            benchmark::RegisterBenchmark(Name("VipsResize", j).c_str(), Vips, &j, VipsWay::Resize, kernel)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            peer(Name("VipsResize", j), true);
        }
#endif
        benchmark::RegisterBenchmark(Name("Export", j).c_str(), Export, &j, peers)->Apply(manual);
    }

    benchmark::RegisterBenchmark("CopyLayers", CopyLayers)->Unit(benchmark::kMillisecond)->UseRealTime();
    struct Operation {
        const char* name;
        void (*call)();
    };
    static const Operation kOperations[] = {
        {"AllLayers/ResizeBilinearDown", [] { ORV_IPLResize(1000, 750, "Bilinear"); }},
        {"AllLayers/Crop", [] { ORV_IPLCrop(100, 100, kWidth - 100, kHeight - 100); }},
        {"AllLayers/RotateLeft", [] { ORV_IPLRotateLeft(); }},
        {"AllLayers/RotateRight", [] { ORV_IPLRotateRight(); }},
        {"AllLayers/FlipHorizontal", [] { ORV_IPLFlipHorizontal(); }},
        {"AllLayers/FlipVertical", [] { ORV_IPLFlipVertical(); }},
    };
    for (const Operation& op : kOperations)
        benchmark::RegisterBenchmark(op.name, [&op](benchmark::State& s) { AllLayers(s, op.call); })->Apply(manual);
    return 0;
}();

}  // namespace
