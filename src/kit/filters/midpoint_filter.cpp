// Midpoint filter: (max + min + 1) >> 1 of the window, halfway between the two extremes; it
// smooths uniform noise without the blur of a mean.
#include "kit/buffer.h"
#include "kit/filters/extremum_filters.h"
#include "kit/filters/filters.h"
#include "kit/filters/rank_output.h"

namespace orv::kit {

bool MidpointFilter(const ImageView& source, const ImageView& destination, int radius, int mask) {
    return RankFilterInto(source, destination, radius, mask, [&](int r, std::uint8_t* result) {
        const std::size_t values = static_cast<std::size_t>(source.width) * source.bytesPerPixel * source.height;
        Buffer<std::uint8_t> low = Buffer<std::uint8_t>::Allocate(values);
        ExtremumOfWindows<TakeMax>(source, r, result);
        ExtremumOfWindows<TakeMin>(source, r, low.data());
        for (std::size_t i = 0; i < values; ++i) result[i] = static_cast<std::uint8_t>((result[i] + low[i] + 1) >> 1);
    });
}

}  // namespace orv::kit
