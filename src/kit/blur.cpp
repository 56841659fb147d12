/*
 * Blurs a one-byte picture with three box passes along the rows, then three down the columns, and
 * mixes the outcome with the source. The passes alternate between two packed planes of their own,
 * so the destination is first written in the final loop. Both planes are allocated before that, so
 * a failed allocation leaves the destination as it was.
 */
#include "kit/blur.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kit/buffer.h"

namespace orv::kit {

namespace {

// One box pass over `count` values `step` apart, from `in` to `out`, edges extended. The
// window sum is divided with rounding.
void BoxPass(const std::uint8_t* in, std::uint8_t* out, int count, std::ptrdiff_t step, int radius) {
    const int window = 2 * radius + 1;
    auto at = [&](int i) -> std::uint32_t {
        return in[static_cast<std::ptrdiff_t>(std::clamp(i, 0, count - 1)) * step];
    };
    std::uint32_t sum = 0;
    // Fills the window centred on value 0; positions before the start repeat the first value.
    for (int i = -radius; i <= radius; ++i) sum += at(i);
    for (int i = 0; i < count; ++i) {
        // The sum slides instead of being rebuilt, so the cost per value does not grow with the
        // radius. For 10, 20, 60 at radius 1 the first sum is 10 + 10 + 20 = 40, giving 13; adding
        // 60 and dropping 10 makes 90, giving 30.
        out[static_cast<std::ptrdiff_t>(i) * step] = static_cast<std::uint8_t>((sum + window / 2) / window);
        sum += at(i + radius + 1);
        sum -= at(i - radius);
    }
}

}  // namespace

bool BlurGrey8(const ImageView& source, const ImageView& destination, int amountPercent, int radius) {
    if (source.empty() || destination.empty() || source.bytesPerPixel != 1 || destination.bytesPerPixel != 1)
        return false;
    if (source.width != destination.width || source.height != destination.height || radius < 1) return false;
    const int w = source.width, h = source.height;
    // Keeps 2 * radius + 1 within an int and the first window sum short; radius 1000 on a 40 x 30
    // picture becomes 40.
    radius = std::min(radius, std::max(w, h));
    // Two planes of packed rows to alternate between, and the result copied out at the end.
    auto a = Buffer<std::uint8_t>::Allocate(ElementCount(w, h));
    auto b = Buffer<std::uint8_t>::Allocate(ElementCount(w, h));
    for (int y = 0; y < h; ++y)
        std::memcpy(a.data() + static_cast<std::size_t>(y) * w, source.row(y), static_cast<std::size_t>(w));
    std::uint8_t* from = a.data();
    std::uint8_t* to = b.data();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            BoxPass(from + static_cast<std::size_t>(y) * w, to + static_cast<std::size_t>(y) * w, w, 1, radius);
        // After each swap `from` holds the newest result, which the mixing loop relies on.
        std::swap(from, to);
    }
    for (int pass = 0; pass < 3; ++pass) {
        // Packed rows put vertical neighbours exactly w bytes apart, hence the step.
        for (int x = 0; x < w; ++x) BoxPass(from + x, to + x, h, w, radius);
        std::swap(from, to);
    }
    const int amount = std::clamp(amountPercent, 0, 100);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* original = source.row(y);
        const std::uint8_t* blurred = from + static_cast<std::size_t>(y) * w;
        std::uint8_t* out = destination.row(y);
        // The 50 rounds to nearest: source 100 and blur 60 at 25 percent give 9050 / 100 = 90.
        for (int x = 0; x < w; ++x)
            out[x] = static_cast<std::uint8_t>((original[x] * (100 - amount) + blurred[x] * amount + 50) / 100);
    }
    return true;
}

}  // namespace orv::kit
