// 25 "Maximum" and 26 "Minimum": the largest or smallest value of each of B, G and R over
// the square of radius r (value 3) about the pixel, edges clamped; alpha kept. Separable, each
// pass the van Herk-Gil-Werman running extremum: three comparisons a value whatever r.
#include <algorithm>
#include <vector>

#include "script/effects/effects.h"
#include "script/effects/pixels.h"

namespace orv::script {

namespace {

// out[i] = op over in[i - r .. i + r] of a line of n values, indices held to 0..n-1.
template <class Op>
void RunningExtremum(const std::uint8_t* in, std::uint8_t* out, int n, int r, Op op, std::vector<std::uint8_t>& pad,
                     std::vector<std::uint8_t>& forward, std::vector<std::uint8_t>& backward) {
    const int span = 2 * r + 1, total = n + 2 * r;
    pad.resize(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) pad[static_cast<std::size_t>(i)] = in[std::clamp(i - r, 0, n - 1)];
    forward.resize(pad.size());
    backward.resize(pad.size());
    for (int i = 0; i < total; ++i) {
        const auto u = static_cast<std::size_t>(i);
        forward[u] = i % span == 0 ? pad[u] : op(forward[u - 1], pad[u]);
    }
    for (int i = total - 1; i >= 0; --i) {
        const auto u = static_cast<std::size_t>(i);
        backward[u] = (i == total - 1 || (i + 1) % span == 0) ? pad[u] : op(backward[u + 1], pad[u]);
    }
    for (int i = 0; i < n; ++i)
        out[i] = op(backward[static_cast<std::size_t>(i)], forward[static_cast<std::size_t>(i + span - 1)]);
}

template <class Op>
bool RankFilter(const kit::ImageView& picture, int r, Op op) {
    const int w = picture.width, h = picture.height;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(w, h))), result(line.size()), pad, fwd, bwd;
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = picture.row(y);
            for (int x = 0; x < w; ++x) line[static_cast<std::size_t>(x)] = row[x * 4 + c];
            RunningExtremum(line.data(), result.data(), w, r, op, pad, fwd, bwd);
            for (int x = 0; x < w; ++x) row[x * 4 + c] = result[static_cast<std::size_t>(x)];
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) line[static_cast<std::size_t>(y)] = picture.row(y)[x * 4 + c];
            RunningExtremum(line.data(), result.data(), h, r, op, pad, fwd, bwd);
            for (int y = 0; y < h; ++y) picture.row(y)[x * 4 + c] = result[static_cast<std::size_t>(y)];
        }
    }
    return true;
}

}  // namespace

bool MaximumFilter(const kit::ImageView& picture, const EffectValues& v) {
    return RankFilter(picture, v[3], [](std::uint8_t a, std::uint8_t b) { return std::max(a, b); });
}

bool MinimumFilter(const kit::ImageView& picture, const EffectValues& v) {
    return RankFilter(picture, v[3], [](std::uint8_t a, std::uint8_t b) { return std::min(a, b); });
}

}  // namespace orv::script
