// The resampler's inner parts: the weight table of one axis and the two passes that apply a
// pair of tables to a picture. Internal to the resampler (resample.cpp builds the tables).
#pragma once

#include <cstdint>

#include "kit/buffer.h"
#include "kit/image_view.h"

namespace orv::kit::resample_detail {

inline constexpr int kWeightBits = 14;
inline constexpr int kWeightOne = 1 << kWeightBits;

// For each output position i: the first source position, the number of taps and `stride`
// weights (the first `count[i]` used, the rest zero). Weights of one output sum to kWeightOne.
struct AxisTaps {
    int outputs = 0;
    int stride = 0;
    Buffer<int> first;
    Buffer<int> count;
    Buffer<std::int16_t> weights;
    bool identity = false;    // output i is source i, whole: the pass is a plain copy
    long long maxAbsSum = 0;  // largest sum of |weight| over one output

    void Allocate(int outputCount, int maxTaps) {
        outputs = outputCount;
        stride = maxTaps < 1 ? 1 : maxTaps;
        first = Buffer<int>::Allocate(static_cast<std::size_t>(outputs));
        count = Buffer<int>::Allocate(static_cast<std::size_t>(outputs));
        weights = Buffer<std::int16_t>::Allocate(ElementCount(outputs, stride));
    }
    std::int16_t* WeightsOf(int i) { return weights.data() + static_cast<std::ptrdiff_t>(i) * stride; }
    const std::int16_t* WeightsOf(int i) const { return weights.data() + static_cast<std::ptrdiff_t>(i) * stride; }
    int TapsOf(int i) const { return count[static_cast<std::size_t>(i)]; }
    int FirstOf(int i) const { return first[static_cast<std::size_t>(i)]; }

    // Records whether the table is the identity and the bound on its sums.
    void Finish(int inputs);
};

// Resamples `source` into `destination` (same pixel size, 1, 3, 4 or 8 bytes) with the
// tables `across` (destination.width outputs over source.width) and `down` (heights).
void RunPasses(const ImageView& source, const ImageView& destination, const AxisTaps& across, const AxisTaps& down);

}  // namespace orv::kit::resample_detail
