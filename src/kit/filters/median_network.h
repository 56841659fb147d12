// The selection networks that give the median of 1, 9 or 25 values (the 1 x 1, 3 x 3 and
// 5 x 5 windows) by minima and maxima alone, fixed at compile time: the plain row loop and
// the vector kernels run the same steps, so they agree bit for bit.
#pragma once

#include <array>

namespace orv::kit::median_network {
namespace {

// One step: the smaller of two values to `low`, the larger to `high`, or only the one of
// them that a later step reads.
struct Exchange {
    int low = 0, high = 0;
    bool keepLow = false, keepHigh = false;
};

struct Network {
    static constexpr int kMaxValues = 32;
    std::array<Exchange, 256> steps{};
    int count = 0;
};

// Batcher's odd-even merge sort for n values (the steps that would touch a value past n are
// left out, as if those were larger than all), cut back to the steps that the middle value
// depends on.
constexpr Network MedianNetwork(int n) {
    int size = 1;
    while (size < n) size <<= 1;
    Network sort;
    for (int p = 1; p < size; p <<= 1)
        for (int k = p; k >= 1; k >>= 1)
            for (int j = k % p; j + k < size; j += 2 * k)
                for (int i = 0; i < k && i + j + k < size; ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p) && i + j + k < n)
                        sort.steps[static_cast<std::size_t>(sort.count++)] = {i + j, i + j + k, true, true};
    std::array<bool, Network::kMaxValues> needed{};
    needed[static_cast<std::size_t>(n / 2)] = true;
    Network kept;
    for (int s = sort.count - 1; s >= 0; --s) {
        Exchange x = sort.steps[static_cast<std::size_t>(s)];
        x.keepLow = needed[static_cast<std::size_t>(x.low)];
        x.keepHigh = needed[static_cast<std::size_t>(x.high)];
        if (!x.keepLow && !x.keepHigh) continue;
        needed[static_cast<std::size_t>(x.low)] = needed[static_cast<std::size_t>(x.high)] = true;
        kept.steps[static_cast<std::size_t>(kept.count++)] = x;
    }
    for (int a = 0, b = kept.count - 1; a < b; ++a, --b) {
        const Exchange t = kept.steps[static_cast<std::size_t>(a)];
        kept.steps[static_cast<std::size_t>(a)] = kept.steps[static_cast<std::size_t>(b)];
        kept.steps[static_cast<std::size_t>(b)] = t;
    }
    return kept;
}

// The network for a window of radius r (0, 1 or 2).
template <int r>
inline constexpr Network kMedianNetwork = MedianNetwork((2 * r + 1) * (2 * r + 1));

}  // namespace
}  // namespace orv::kit::median_network
