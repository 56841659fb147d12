// 25 "Maximum" and 26 "Minimum": the largest or smallest value of each of B, G and R over
// the square of radius r (value 3) about the pixel, edges clamped; alpha kept. The kit's
// running extremum (kit/filters/extremum_filters.h): three comparisons a value whatever r.
#include <cstring>

#include "kit/filters/extremum_filters.h"
#include "script/effects/effects.h"
#include "script/effects/pixels.h"

namespace orv::script {

namespace {

template <class Take>
bool RankFilter(const kit::ImageView& picture, int r) {
    const int w = picture.width, h = picture.height;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    kit::Buffer<std::uint8_t> result = kit::Buffer<std::uint8_t>::Allocate(rowBytes * static_cast<std::size_t>(h));
    kit::ExtremumOfWindows<Take>(picture, r, result.data());
    kit::ParallelFor(h, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint8_t* out = picture.row(y);
            const std::uint8_t* in = result.data() + static_cast<std::size_t>(y) * rowBytes;
            for (int x = 0; x < w; ++x) std::memcpy(out + x * 4, in + x * 4, 3);
        }
    });
    return true;
}

}  // namespace

bool MaximumFilter(const kit::ImageView& picture, const EffectValues& v) {
    return RankFilter<kit::TakeMax>(picture, v[3]);
}

bool MinimumFilter(const kit::ImageView& picture, const EffectValues& v) {
    return RankFilter<kit::TakeMin>(picture, v[3]);
}

}  // namespace orv::script
