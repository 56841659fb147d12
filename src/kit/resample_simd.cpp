// The plan of the vector loop across, and the choice of the vector loops' builds.
#include "kit/resample_simd.h"

#include <algorithm>
#include <cstring>

#include "kit/simd/kernel.h"

namespace orv::kit::resample_detail {

namespace {

// Only an AVX2 build is listed, so a call to either kernel object can yield null. MakeAcrossPlan
// and DownNarrowVector test for that and leave the row to the plain loops.
constexpr simd::Kernel<AcrossFunction> kAcross({
    .avx2 = ORV_SIMD_X86_BUILD(&AcrossRGBA8Avx2),
});
constexpr simd::Kernel<void (*)(const std::int16_t* const*, const std::int16_t*, int, std::uint8_t*, std::size_t)>
    kDown({
        .avx2 = ORV_SIMD_X86_BUILD(&DownNarrowAvx2),
    });

}  // namespace

AcrossPlan MakeAcrossPlan(const AxisTaps& across, int sourceWidth) {
    AcrossPlan plan;
    if (kAcross() == nullptr || across.identity) return plan;
    plan.across = kAcross();
    const int n = across.outputs;
    plan.first = Buffer<int>::Allocate(static_cast<std::size_t>(n));
    plan.groups = Buffer<int>::Allocate(static_cast<std::size_t>(n));
    plan.offset = Buffer<int>::Allocate(static_cast<std::size_t>(n));
    long long total = 0;
    for (int i = 0; i < n; ++i) {
        const int g = (across.TapsOf(i) + 3) / 4;
        // Taps are rounded up to whole groups, so 5 taps read 8 pixels. A source row narrower than
        // that cannot hold the run, and the empty plan returned here sends Run back to Across.
        if (g * 4 > sourceWidth) return AcrossPlan{};
        plan.groups[static_cast<std::size_t>(i)] = g;
        // Counted in groups, not weights: each group owns 16 entries, hence the factor 16 wherever
        // an offset or total becomes an index.
        plan.offset[static_cast<std::size_t>(i)] = static_cast<int>(total);
        total += g;
    }
    plan.weights = Buffer<std::int16_t>::Allocate(static_cast<std::size_t>(total) * 16);
    for (int i = 0; i < n; ++i) {
        const int g = plan.groups[static_cast<std::size_t>(i)];
        const int taps = across.TapsOf(i);
        // Move the run left where its padded end would pass the row's end.
        const int first = std::min(across.FirstOf(i), sourceWidth - g * 4);
        // With a source width of 10, a first pixel of 7 and 3 taps, the group starts at 6 and lead
        // is 1, giving weights 0, w0, w1, w2.
        const int lead = across.FirstOf(i) - first;
        plan.first[static_cast<std::size_t>(i)] = first;
        const std::int16_t* w = across.WeightsOf(i);
        std::int16_t* out =
            plan.weights.data() + static_cast<std::ptrdiff_t>(plan.offset[static_cast<std::size_t>(i)]) * 16;
        for (int k = 0; k < g * 4; ++k) {
            const int t = k - lead;
            const std::int16_t weight = (t >= 0 && t < taps) ? w[t] : 0;
            // Group k / 4: taps 0 and 1 fill the low half's pairs, taps 2 and 3 the high half's.
            std::int16_t* group = out + (k / 4) * 16;
            const int pos = k % 4;
            const int half = pos / 2, lane = pos % 2;
            // One weight serves all four channels. Tap 2 has half 1 and lane 0, so it lands in
            // entries 8, 10, 12 and 14.
            for (int c = 0; c < 4; ++c) group[half * 8 + c * 2 + lane] = weight;
        }
    }
    plan.usable = true;
    return plan;
}

void AcrossRGBA8Vector(const std::uint8_t* src, std::int16_t* out, const AcrossPlan& plan, int outputs) {
    // Needs a plan whose usable flag is set; in an empty plan the function pointer is null.
    plan.across(src, out, {plan.first.data(), plan.groups.data(), plan.offset.data(), plan.weights.data()}, outputs);
}

bool DownNarrowVector(const std::int16_t* const* rows, const std::int16_t* w, int n, std::uint8_t* out,
                      std::size_t count) {
    const auto down = kDown();
    if (down == nullptr) return false;
    down(rows, w, n, out, count);
    return true;
}

}  // namespace orv::kit::resample_detail
