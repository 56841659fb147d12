// One row of window medians in vector registers: each output byte's window values are loaded
// as whole vectors of neighbouring outputs (a window value of output k lies at the same
// offset from k for every k), and the selection network runs on them with byte minima and
// maxima, kBytes outputs at a time and every channel alike. Include after one ops_*.h.
#pragma once

#if !defined(ORV_SIMD_TARGET)
#  error "include one kit/simd/ops_*.h first"
#endif

#include <cstddef>
#include <cstring>
#include <utility>

#include "kit/filters/median_network.h"

namespace orv::kit::median_network {
namespace {

using simd::Ops;

template <int r, std::size_t S>
[[gnu::always_inline]] inline void Step(Ops::V* v) {
    constexpr Exchange e = kMedianNetwork<r>.steps[S];
    const Ops::V a = v[e.low], b = v[e.high];
    if constexpr (e.keepLow) v[e.low] = Ops::MinBytes(a, b);
    if constexpr (e.keepHigh) v[e.high] = Ops::MaxBytes(a, b);
}

template <int r, std::size_t... S>
[[gnu::always_inline]] inline void RunNetwork(Ops::V* v, std::index_sequence<S...>) {
    (Step<r, S>(v), ...);
}

// The medians of the kBytes outputs from `at` on.
template <int r>
[[gnu::always_inline]] inline Ops::V MediansAt(const std::uint8_t* const* rows, std::size_t at, int bpp) {
    constexpr int side = 2 * r + 1;
    Ops::V v[side * side];
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) v[j * side + i] = Ops::LoadBytes(rows[j] + at + i * bpp);
    RunNetwork<r>(v, std::make_index_sequence<static_cast<std::size_t>(kMedianNetwork<r>.count)>());
    return v[side * side / 2];
}

template <int r>
void MedianRow(const std::uint8_t* const* rows, std::size_t values, int bpp, std::uint8_t* out) {
    constexpr int side = 2 * r + 1;
    constexpr std::size_t B = Ops::kBytes;
    if (values < B) {
        // Narrower than one vector: the row through a copy wide enough to load from.
        constexpr std::size_t kMaxPadding = 2 * r * 4;
        std::uint8_t copies[side][B + kMaxPadding] = {};
        const std::uint8_t* from[side];
        for (int j = 0; j < side; ++j) {
            std::memcpy(copies[j], rows[j], values + static_cast<std::size_t>(2 * r * bpp));
            from[j] = copies[j];
        }
        std::uint8_t medians[B];
        Ops::StoreBytes(medians, MediansAt<r>(from, 0, bpp));
        std::memcpy(out, medians, values);
        return;
    }
    // The last vector ends at the row's end, over outputs already written with the same values.
    for (std::size_t at = 0;; at += B) {
        if (at > values - B) at = values - B;
        Ops::StoreBytes(out + at, MediansAt<r>(rows, at, bpp));
        if (at + B == values) break;
    }
}

void MedianRowOf(const std::uint8_t* const* rows, int r, std::size_t values, int bpp, std::uint8_t* out) {
    if (r == 1)
        MedianRow<1>(rows, values, bpp, out);
    else
        MedianRow<2>(rows, values, bpp, out);
}

}  // namespace
}  // namespace orv::kit::median_network
