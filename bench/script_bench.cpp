// The distortions and generators on a 4000 x 3000 picture.
//
// Distortions against OpenCV's remap of the same picture through the same map (computed
// before the timing, float maps, bilinear, edges replicated, on as many threads as ours:
// ORV_THREADS or the cores): "Spin" of the transform list and the runner's "Twirl" (effect 6,
// which also copies the picture it works on). Generators against one read-write pass over the picture (every byte read and
// written once): the runner's "Plasma" (effect 5) and "Generate Perlin Noise" (effect 11),
// and a texture effect through the effect call, "Texturize Emboss" with the shipped stucco
// script (drawn, tiled, turned grey, embossed into the layer's colour and loaded back through
// the mask).
// bench/ratios.py prints each as a ratio to its baseline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kit/distort/whirl.h"
#include "kit/executor.h"
#include "kit/transform.h"
#include "orvcore.h"
#include "script/effect_runner.h"

#if defined(ORV_BENCH_HAVE_OPENCV)
#  include <opencv2/core.hpp>
#  include <opencv2/imgproc.hpp>
#endif

namespace {

using orv::kit::ImageView;
using orv::kit::PointF;

constexpr int kWidth = 4000, kHeight = 3000;
constexpr std::size_t kBytes = static_cast<std::size_t>(kWidth) * kHeight * 4;

std::vector<std::uint8_t> Picture() {
    std::vector<std::uint8_t> p(kBytes);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* q = &p[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            q[0] = static_cast<std::uint8_t>(x * 255 / kWidth);
            q[1] = static_cast<std::uint8_t>(y * 255 / kHeight);
            q[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
            q[3] = static_cast<std::uint8_t>(255 - ((x / 64 + y / 64) % 2) * 64);
        }
    return p;
}

ImageView View(std::vector<std::uint8_t>& p) { return {p.data(), kWidth, kHeight, 4, kWidth * 4}; }

// The whirl both distortions compute: 120 degrees inside the ellipse of the whole picture.
const orv::kit::Whirl kTwirl{{kWidth / 2.0, kHeight / 2.0}, 2.0 / kWidth, 2.0 / kHeight, orv::kit::Radians(120), 0};
// Spin: a circle of half the longer side.
const orv::kit::Whirl kSpin{{kWidth / 2.0, kHeight / 2.0}, 2.0 / kWidth, 2.0 / kWidth, orv::kit::Radians(120), 0};

void Spin(benchmark::State& state) {
    auto source = Picture();
    std::vector<std::uint8_t> out(kBytes);
    orv::kit::TransformList list;
    list.AddSpin(kWidth, kHeight, kWidth / 2.0, 120, 0, 0);
    for (auto _ : state) {
        list.Process(View(source), View(out), 1, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("RemapSpin/real_time");
}

void Twirl(benchmark::State& state) {
    auto picture = Picture();
    for (auto _ : state) {
        orv::script::EffectRun run;
        run.Start();
        run.AddEffect(6, 1);
        run.SetEffectValue(0, 3, 120);
        run.RunOnImage(View(picture));
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetLabel("RemapTwirl/real_time");
}

// One read and one write of every byte of the picture.
void PictureReadWritePass(benchmark::State& state) {
    auto picture = Picture();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kBytes; ++i) picture[i] = static_cast<std::uint8_t>(~picture[i]);
        benchmark::DoNotOptimize(picture.data());
        benchmark::ClobberMemory();
    }
}

void Generator(benchmark::State& state, int effect) {
    auto picture = Picture();
    for (auto _ : state) {
        orv::script::EffectRun run;
        run.Start();
        run.AddEffect(effect, 1);
        run.RunOnImage(View(picture));
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetLabel("PictureReadWritePass/real_time");
}

// The whole effect call on an image of one layer holding the picture.
void TexturizeEmboss(benchmark::State& state) {
    auto picture = Picture();
    ORV_IPLInit(0);
    ORV_CreateImage(nullptr, kWidth, kHeight, 16, 0);
    ORV_CreateLayer(1, kWidth, kHeight);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    ORV_LoadRGBA32(picture.data(), kWidth * 4, 0);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    const std::string script = std::string(ORV_BENCH_SCRIPT_DIR) + "/surface_stucco.isf";
    for (auto _ : state)
        ORV_IPLImageProcess(0, "Texturize Emboss Other", 0, 250, 400, 600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            script.c_str());
    ORV_DeleteImage();
    state.SetLabel("PictureReadWritePass/real_time");
}

#if defined(ORV_BENCH_HAVE_OPENCV)
// OpenCV's remap of the same picture through the map of `whirl`, in its coordinates (pixel
// centres on whole numbers).
void Remap(benchmark::State& state, const orv::kit::Whirl* whirl) {
    cv::setNumThreads(orv::kit::ThreadCount());
    auto source = Picture();
    cv::Mat in(kHeight, kWidth, CV_8UC4, source.data()), out(kHeight, kWidth, CV_8UC4);
    cv::Mat mapX(kHeight, kWidth, CV_32FC1), mapY(kHeight, kWidth, CV_32FC1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const PointF q = (*whirl)({x + 0.5, y + 0.5});
            mapX.at<float>(y, x) = static_cast<float>(q.x - 0.5);
            mapY.at<float>(y, x) = static_cast<float>(q.y - 0.5);
        }
    for (auto _ : state) {
        cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
    }
}
#endif

const int kRegistered = [] {
    benchmark::RegisterBenchmark("Spin", Spin)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Twirl", Twirl)->Unit(benchmark::kMillisecond)->UseRealTime();
#if defined(ORV_BENCH_HAVE_OPENCV)
    benchmark::RegisterBenchmark("RemapSpin", Remap, &kSpin)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("RemapTwirl", Remap, &kTwirl)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
    benchmark::RegisterBenchmark("PictureReadWritePass", PictureReadWritePass)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Plasma", Generator, 5)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("PerlinNoise", Generator, 11)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("TexturizeEmboss", TexturizeEmboss)->Unit(benchmark::kMillisecond)->UseRealTime();
    return 0;
}();

}  // namespace
