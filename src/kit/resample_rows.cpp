// The two passes of the resampler. The pass across turns each source row that an output row
// needs into an intermediate row (kept in a small cache, so each is made once); the pass down
// weighs the cached rows of one output row together, a block of the row at a time so that the
// sums stay in the first-level cache.
#include "kit/resample_rows.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <type_traits>

#include "kit/resample_simd.h"
#include "kit/test_hooks.h"

namespace orv::kit::resample_detail {

void AxisTaps::Finish(int inputs) {
    identity = outputs == inputs;
    maxAbsSum = 0;
    for (int i = 0; i < outputs; ++i) {
        const std::int16_t* w = WeightsOf(i);
        long long sum = 0;
        for (int k = 0; k < TapsOf(i); ++k) sum += w[k] < 0 ? -w[k] : w[k];
        maxAbsSum = std::max(maxAbsSum, sum);
        if (TapsOf(i) != 1 || FirstOf(i) != i || w[0] != kWeightOne) identity = false;
    }
}

namespace {

// Sample formats. `Inter` holds a sample with `kFraction` fraction bits; `Acc` holds any sum
// of products of a weight table whose |weights| sum to at most the bound RunPasses checks.
struct Narrow8 {
    using Sample = std::uint8_t;
    using Inter = std::int16_t;
    using Acc = std::int32_t;
    static constexpr int kFraction = 6;
    static constexpr int kMax = 255;
};
struct Wide8 {  // for weight tables whose sums would overflow the narrow form
    using Sample = std::uint8_t;
    using Inter = std::int32_t;
    using Acc = std::int64_t;
    static constexpr int kFraction = 6;
    static constexpr int kMax = 255;
};
struct Wide16 {
    using Sample = std::uint16_t;
    using Inter = std::int32_t;
    using Acc = std::int64_t;
    static constexpr int kFraction = 8;
    static constexpr int kMax = 65535;
};

template <class T>
struct Limits {
    typename T::Acc interLow, interHigh;  // the intermediate is clamped to this range
};

// One source row across into an intermediate row.
template <class T, int C>
void Across(const typename T::Sample* src, typename T::Inter* out, const AxisTaps& t, Limits<T> lim) {
    using Acc = typename T::Acc;
    constexpr int shift = kWeightBits - T::kFraction;
    constexpr Acc half = Acc{1} << (shift - 1);
    if (t.identity) {
        for (int i = 0; i < t.outputs * C; ++i) out[i] = static_cast<typename T::Inter>(Acc{src[i]} << T::kFraction);
        return;
    }
    for (int i = 0; i < t.outputs; ++i) {
        const typename T::Sample* s = src + static_cast<std::ptrdiff_t>(t.FirstOf(i)) * C;
        const std::int16_t* w = t.WeightsOf(i);
        const int n = t.TapsOf(i);
        Acc acc[C];
        for (int c = 0; c < C; ++c) acc[c] = half;
        for (int k = 0; k < n; ++k) {
            const Acc wk = w[k];
            for (int c = 0; c < C; ++c) acc[c] += wk * Acc{s[k * C + c]};
        }
        for (int c = 0; c < C; ++c)
            out[i * C + c] =
                static_cast<typename T::Inter>(std::clamp<Acc>(acc[c] >> shift, lim.interLow, lim.interHigh));
    }
}

// Weighs n intermediate rows together into `count` output samples.
template <class T>
void Down(const typename T::Inter* const* rows, const std::int16_t* w, int n, typename T::Sample* out,
          std::size_t count) {
    using Acc = typename T::Acc;
    constexpr int shift = kWeightBits + T::kFraction;
    constexpr Acc half = Acc{1} << (shift - 1);
    constexpr std::size_t kBlock = 512;
    Acc acc[kBlock];
    for (std::size_t x0 = 0; x0 < count; x0 += kBlock) {
        const std::size_t len = std::min(kBlock, count - x0);
        for (std::size_t x = 0; x < len; ++x) acc[x] = half;
        for (int k = 0; k < n; ++k) {
            const Acc wk = w[k];
            const typename T::Inter* p = rows[k] + x0;
            for (std::size_t x = 0; x < len; ++x) acc[x] += wk * Acc{p[x]};
        }
        for (std::size_t x = 0; x < len; ++x)
            out[x0 + x] = static_cast<typename T::Sample>(std::clamp<Acc>(acc[x] >> shift, 0, T::kMax));
    }
}

constexpr std::size_t kCacheBudgetBytes = std::size_t{64} << 20;

template <class T, int C>
void Run(const ImageView& s, const ImageView& d, const AxisTaps& across, const AxisTaps& down) {
    using Inter = typename T::Inter;
    using Sample = typename T::Sample;
    const std::size_t rowValues = static_cast<std::size_t>(d.width) * C;
    const std::size_t rowBytes = rowValues * sizeof(Sample);
    if (across.identity && down.identity) {
        for (int y = 0; y < d.height; ++y) std::memcpy(d.row(y), s.row(y), rowBytes);
        return;
    }
    Limits<T> lim{};
    // The intermediate must keep every sum of the pass down inside Acc.
    constexpr long long downHalf = 1LL << (kWeightBits + T::kFraction - 1);
    constexpr auto accMax = static_cast<long long>(std::numeric_limits<typename T::Acc>::max()) - downHalf;
    const long long bound = accMax / std::max(1LL, down.maxAbsSum);
    lim.interLow = std::max<long long>(std::numeric_limits<Inter>::min(), -bound);
    lim.interHigh = std::min<long long>(std::numeric_limits<Inter>::max(), bound);

    std::size_t cacheRows =
        std::min<std::size_t>(static_cast<std::size_t>(down.stride), static_cast<std::size_t>(s.height));
    cacheRows = std::min(cacheRows, kCacheBudgetBytes / std::max<std::size_t>(1, rowValues * sizeof(Inter)));
    if (const int limit = hooks::CacheRowLimit(); limit > 0)
        cacheRows = std::min(cacheRows, static_cast<std::size_t>(limit));
    cacheRows = std::max<std::size_t>(1, cacheRows);
    Buffer<Inter> cache = Buffer<Inter>::Allocate(cacheRows * rowValues);
    Buffer<int> tags = Buffer<int>::Allocate(cacheRows);
    for (std::size_t i = 0; i < cacheRows; ++i) tags[i] = -1;
    Buffer<const Inter*> rows = Buffer<const Inter*>::Allocate(cacheRows);

    // The vector form clamps the intermediate by saturation to the 16-bit range, which is
    // the narrow form's range (RunPasses chose it because the sums fit).
    AcrossPlan plan;
    if constexpr (std::is_same_v<T, Narrow8> && C == 4) plan = MakeAcrossPlan(across, s.width);

    auto fetch = [&](int r) -> const Inter* {
        const std::size_t slot = static_cast<std::size_t>(r) % cacheRows;
        Inter* p = cache.data() + slot * rowValues;
        if (tags[slot] != r) {
            const auto* src = reinterpret_cast<const Sample*>(s.row(r));
            if constexpr (std::is_same_v<T, Narrow8> && C == 4) {
                if (plan.usable) {
                    AcrossRGBA8Vector(src, p, plan, across.outputs);
                    tags[slot] = r;
                    return p;
                }
            }
            Across<T, C>(src, p, across, lim);
            tags[slot] = r;
        }
        return p;
    };

    for (int y = 0; y < d.height; ++y) {
        const int first = down.FirstOf(y);
        const int n = down.TapsOf(y);
        const std::int16_t* w = down.WeightsOf(y);
        auto* out = reinterpret_cast<Sample*>(d.row(y));
        if (static_cast<std::size_t>(n) <= cacheRows) {
            for (int k = 0; k < n; ++k) rows[static_cast<std::size_t>(k)] = fetch(first + k);
            if constexpr (std::is_same_v<T, Narrow8>) {
                if (DownNarrowVector(rows.data(), w, n, out, rowValues)) continue;
            }
            Down<T>(rows.data(), w, n, out, rowValues);
            continue;
        }
        // More taps than the cache holds (a huge reduction of a wide picture): weigh the rows
        // in one at a time into wide sums.
        Buffer<std::int64_t> sums = Buffer<std::int64_t>::Allocate(rowValues);
        constexpr int shift = kWeightBits + T::kFraction;
        for (std::size_t x = 0; x < rowValues; ++x) sums[x] = std::int64_t{1} << (shift - 1);
        for (int k = 0; k < n; ++k) {
            const Inter* p = fetch(first + k);
            const std::int64_t wk = w[k];
            for (std::size_t x = 0; x < rowValues; ++x) sums[x] += wk * p[x];
        }
        for (std::size_t x = 0; x < rowValues; ++x)
            out[x] = static_cast<Sample>(std::clamp<std::int64_t>(sums[x] >> shift, 0, T::kMax));
    }
}

template <class T8>
void Run8(const ImageView& s, const ImageView& d, const AxisTaps& across, const AxisTaps& down) {
    switch (d.bytesPerPixel) {
    case 1: Run<T8, 1>(s, d, across, down); break;
    case 3: Run<T8, 3>(s, d, across, down); break;
    case 4: Run<T8, 4>(s, d, across, down); break;
    default: break;
    }
}

}  // namespace

void RunPasses(const ImageView& source, const ImageView& destination, const AxisTaps& across, const AxisTaps& down) {
    if (destination.bytesPerPixel == 8) {
        Run<Wide16, 4>(source, destination, across, down);
        return;
    }
    // The narrow form needs 255 * sum|w| across and 32768 * sum|w| down (plus the rounding
    // half) to fit 32 bits; the kernels of the table stay far inside, except the widest
    // reductions with many taps.
    constexpr long long downHalf = 1LL << (kWeightBits + Narrow8::kFraction - 1);
    const bool narrowFits =
        across.maxAbsSum <= (INT32_MAX - 128) / 255 && down.maxAbsSum <= (INT32_MAX - downHalf) / 32768;
    if (narrowFits)
        Run8<Narrow8>(source, destination, across, down);
    else
        Run8<Wide8>(source, destination, across, down);
}

}  // namespace orv::kit::resample_detail
