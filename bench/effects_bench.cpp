// The kit's whole-picture filters against OpenCV and libvips on one 4000 x 3000 RGBA32 picture,
// single-threaded and with every core on both sides: Gaussian blur of sigma 2, 10 and 50, box
// blur of radius 10, 5 x 5 median, unsharp mask, histogram equalisation and a motion blur of
// 20 pixels. Each of our runs appears once per baseline, labelled with it, so bench/ratios.py
// prints every ratio (below 1: faster than the baseline). Gaussian sigma 50 is labelled with
// our sigma 2: the blurs' cost must not grow with the radius.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kit/colour/colour.h"
#include "kit/executor.h"
#include "kit/filters/filters.h"
#include "kit/sharpen/sharpen.h"

#if defined(ORV_BENCH_HAVE_OPENCV)
#  include <opencv2/core.hpp>
#  include <opencv2/imgproc.hpp>
#endif
#if defined(ORV_BENCH_HAVE_VIPS)
#  include "vips_run.h"
#endif

#include "photo_like_picture.h"

namespace {

using orv::kit::ImageView;

constexpr int kWidth = orv::bench::kPictureWidth, kHeight = orv::bench::kPictureHeight;
// Four bytes a pixel: 4000 * 3000 * 4 = 48,000,000 bytes. The row stride used below is kWidth * 4,
// so rows lie without padding and one memcpy of kBytes moves the whole picture.
constexpr std::size_t kBytes = static_cast<std::size_t>(kWidth) * kHeight * 4;

const std::vector<std::uint8_t>& Input() { return orv::bench::PhotoLikePicture(); }

// hardware_concurrency may return 0 when the count is unknown; the max turns that into one thread.
int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The name is more than a label: OpenCV and Vips pick their matching operation by comparing it as
// a string, so a renamed job must be renamed there too.
struct Job {
    const char* name;
    std::function<void(const ImageView& in, const ImageView& out)> ours;
};

// The list is static because the registered benchmarks keep pointers to its elements and run long
// after registration has returned.
const std::vector<Job>& Jobs() {
    static const std::vector<Job> jobs = {
        {"gaussian_sigma2", [](auto& i, auto& o) { orv::kit::GaussianBlur(i, o, 2.0, 15); }},
        {"gaussian_sigma10", [](auto& i, auto& o) { orv::kit::GaussianBlur(i, o, 10.0, 15); }},
        {"gaussian_sigma50", [](auto& i, auto& o) { orv::kit::GaussianBlur(i, o, 50.0, 15); }},
        {"box_radius10", [](auto& i, auto& o) { orv::kit::BoxBlur(i, o, 10, 15); }},
        {"median_5x5", [](auto& i, auto& o) { orv::kit::MedianFilter(i, o, 2, 15); }},
        {"unsharp_mask", [](auto& i, auto& o) { orv::kit::UnsharpMask(i, o, 150, 1.0, 0.0, 15); }},
        {"histogram_equalize",
         [](auto& i, auto& o) {
             // The equalisation works in place, so the picture is copied to the output first and
             // the shared input stays as it was. The copy counts in the measured time.
             std::memcpy(o.data, i.data, kBytes);
             orv::kit::HistogramEqualize(o, 0, 255, 7);
         }},
        {"motion_blur_20", [](auto& i, auto& o) { orv::kit::MotionBlur(i, o, 0.0, 20.0, 100, 0); }},
    };
    return jobs;
}

std::string ThreadsName(int threads) { return threads == 1 ? "1thread" : "threads"; }

// An empty label marks the plain run; otherwise the label is the full name of the baseline
// benchmark.
void Ours(benchmark::State& state, const Job* job, int threads, std::string label) {
    const auto& input = Input();
    std::vector<std::uint8_t> out(kBytes);
    // The cast only satisfies ImageView's mutable pointer. All benchmarks share this picture, so a
    // job must write to its output alone.
    const ImageView in{const_cast<std::uint8_t*>(input.data()), kWidth, kHeight, 4, kWidth * 4};
    const ImageView o{out.data(), kWidth, kHeight, 4, kWidth * 4};
    orv::kit::SetThreadCount(threads);
    for (auto _ : state) {
        job->ours(in, o);
        benchmark::DoNotOptimize(out.data());
    }
    // The thread count outlives this benchmark, so it is put back to 0, the value the "threads"
    // runs pass.
    orv::kit::SetThreadCount(0);
    state.SetLabel(label);
}

#if defined(ORV_BENCH_HAVE_OPENCV)
void OpenCV(benchmark::State& state, std::string job, int threads) {
    // For OpenCV, 0 switches threading off and runs everything sequentially.
    cv::setNumThreads(threads == 1 ? 0 : Cores());
    const cv::Mat in(kHeight, kWidth, CV_8UC4, const_cast<std::uint8_t*>(Input().data()));
    // The output already has the right size and type, so the filters reuse its memory instead of
    // allocating it in each iteration.
    cv::Mat out(kHeight, kWidth, CV_8UC4), work;
    // 21 equal weights of 1/21 sum to 1, which keeps the brightness.
    const cv::Mat line = cv::Mat::ones(1, 21, CV_32F) / 21.0f;
    for (auto _ : state) {
        // A kernel size of {0, 0} makes OpenCV derive it from sigma.
        if (job == "gaussian_sigma2") cv::GaussianBlur(in, out, {0, 0}, 2.0, 2.0, cv::BORDER_REPLICATE);
        if (job == "gaussian_sigma10") cv::GaussianBlur(in, out, {0, 0}, 10.0, 10.0, cv::BORDER_REPLICATE);
        if (job == "gaussian_sigma50") cv::GaussianBlur(in, out, {0, 0}, 50.0, 50.0, cv::BORDER_REPLICATE);
        // Radius 10 means 2 * 10 + 1 = 21 pixels a side.
        if (job == "box_radius10") cv::blur(in, out, {21, 21}, {-1, -1}, cv::BORDER_REPLICATE);
        if (job == "median_5x5") cv::medianBlur(in, out, 5);
        if (job == "unsharp_mask") {
            cv::GaussianBlur(in, work, {0, 0}, 1.0, 1.0, cv::BORDER_REPLICATE);
            // 2.5 * in - 1.5 * blurred equals in + 1.5 * (in - blurred), the 150 given to our
            // mask. A value of 100 over a blurred 90 becomes 250 - 135 = 115.
            cv::addWeighted(in, 2.5, work, -1.5, 0, out);
        }
        if (job == "histogram_equalize") {
            std::vector<cv::Mat> planes;
            cv::split(in, planes);
            // Only the three colour planes are equalised; the fourth, alpha, is merged back
            // unchanged.
            for (int c = 0; c < 3; ++c)
                cv::equalizeHist(planes[static_cast<std::size_t>(c)], planes[static_cast<std::size_t>(c)]);
            cv::merge(planes, out);
        }
        if (job == "motion_blur_20") cv::filter2D(in, out, -1, line, {-1, -1}, 0, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(out.data);
    }
    cv::setNumThreads(Cores());
}
#endif

#if defined(ORV_BENCH_HAVE_VIPS)
void Vips(benchmark::State& state, std::string job, int threads) {
    if (VIPS_INIT("orvcore_bench") != 0) {
        state.SkipWithError("libvips did not start");
        return;
    }
    // With the operation cache on, a repeated identical call could return the earlier result
    // instead of computing it again.
    vips_cache_set_max(0);
    vips_concurrency_set(threads == 1 ? 1 : Cores());
    VipsImage* box = vips_image_new_matrix(21, 1);
    VipsImage* motion = vips_image_new_matrix(21, 1);
    for (int i = 0; i < 21; ++i) {
        *VIPS_MATRIX(box, i, 0) = 1;
        *VIPS_MATRIX(motion, i, 0) = 1;
    }
    // libvips divides the weighted sum by "scale": 21 ones over 21 keep the brightness.
    vips_image_set_double(box, "scale", 21);
    vips_image_set_double(motion, "scale", 21);
    for (auto _ : state) {
        orv::bench::RunVips(state, [&](VipsImage* in, VipsImage** out) {
            if (job == "gaussian_sigma2") return vips_gaussblur(in, out, 2.0, nullptr);
            if (job == "gaussian_sigma10") return vips_gaussblur(in, out, 10.0, nullptr);
            if (job == "gaussian_sigma50") return vips_gaussblur(in, out, 50.0, nullptr);
            // The separable form applies the 21 x 1 row across and then down, which gives the 21 x
            // 21 box.
            if (job == "box_radius10") return vips_convsep(in, out, box, "precision", VIPS_PRECISION_INTEGER, nullptr);
            if (job == "median_5x5") return vips_median(in, out, 5, nullptr);
            if (job == "histogram_equalize") return vips_hist_equal(in, out, nullptr);
            // Every name not matched above ends here, so a new job needs its own branch.
            // unsharp_mask never arrives, because it is not registered for libvips.
            return vips_conv(in, out, motion, "precision", VIPS_PRECISION_INTEGER, nullptr);  // motion_blur_20
        });
    }
    g_object_unref(box);
    g_object_unref(motion);
    vips_concurrency_set(1);
}
#endif

// The initialiser runs during static initialisation, so the benchmarks are registered before main
// starts; the value itself carries nothing.
const int kRegistered = [] {
    for (const Job& j : Jobs()) {
        for (int threads : {1, 0}) {
            const std::string suffix = std::string(j.name) + "/" + ThreadsName(threads);
            const std::string base = "Effect/" + suffix;
            benchmark::RegisterBenchmark(base.c_str(), Ours, &j, threads, "")
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            // The label must spell the baseline's reported name exactly, including the
            // "/real_time" that UseRealTime appends, as in
            // Effect/gaussian_sigma2/1thread/real_time.
            if (std::strcmp(j.name, "gaussian_sigma50") == 0)
                benchmark::RegisterBenchmark((base + "/vs_sigma2").c_str(), Ours, &j, threads,
                                             "Effect/gaussian_sigma2/" + ThreadsName(threads) + "/real_time")
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
#if defined(ORV_BENCH_HAVE_OPENCV)
            benchmark::RegisterBenchmark(("OpenCV/" + suffix).c_str(), OpenCV, std::string(j.name), threads)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark((base + "/vs_opencv").c_str(), Ours, &j, threads,
                                         "OpenCV/" + suffix + "/real_time")
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
#endif
#if defined(ORV_BENCH_HAVE_VIPS)
            // libvips's sharpening works in a colour space of its own: no counterpart there.
            if (std::strcmp(j.name, "unsharp_mask") == 0) continue;
            // The continue above ends the whole pass of the loop, so registrations meant for every
            // job must stay ahead of the libvips block.
            benchmark::RegisterBenchmark(("Vips/" + suffix).c_str(), Vips, std::string(j.name), threads)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark((base + "/vs_vips").c_str(), Ours, &j, threads,
                                         "Vips/" + suffix + "/real_time")
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
#endif
        }
    }
    return 0;
}();

}  // namespace
