// "Blur more": three box blurs of radius r in a row, which come close to a Gaussian of
// sigma = sqrt(r (r + 1)) at the cost of a box blur, then a mix with the source by `amount`.
// The passes in between keep 1/256 of a level (16-bit values) so that three roundings do not
// add up to a visible shift; the sums stay exact integers.
#include <algorithm>
#include <vector>

#include "kit/buffer.h"
#include "kit/filters/filters.h"
#include "kit/filters/window_sums.h"
#include "kit/picture_checks.h"

namespace orv::kit {

namespace {

// One box pass into 16-bit values in 1/256 levels; `scale` is 256 from bytes, 1 from 16 bits.
template <class Value>
void BoxPassTo16(const ValuePlane<Value>& in, std::uint16_t* out, int r, double scale) {
    const double factor = scale / (static_cast<double>(2 * r + 1) * (2 * r + 1));
    const std::size_t rowValues = static_cast<std::size_t>(in.width) * in.channels;
    ForEachWindowSumRow(in, r, [&](int y, const std::uint32_t* sums) {
        std::uint16_t* o = out + static_cast<std::size_t>(y) * rowValues;
        for (std::size_t i = 0; i < rowValues; ++i) o[i] = static_cast<std::uint16_t>(sums[i] * factor + 0.5);
    });
}

}  // namespace

bool RepeatedBoxBlur(const ImageView& source, const ImageView& destination, int radius, double amount, int mask) {
    if (!UsablePair(source, destination) || !Finite(amount)) return false;
    const int r = std::clamp(radius, 0, 20);
    const float a = static_cast<float>(std::clamp(amount, 0.0, 1.0));
    const int bpp = source.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    CopyUnmaskedChannels(source, destination, r == 0 ? 0 : mask);
    if (r == 0 || mask == 0) return true;
    const std::size_t rowValues = static_cast<std::size_t>(source.width) * bpp;
    const std::size_t values = rowValues * source.height;
    Buffer<std::uint16_t> first = Buffer<std::uint16_t>::Allocate(values);
    Buffer<std::uint16_t> second = Buffer<std::uint16_t>::Allocate(values);
    auto plane16 = [&](Buffer<std::uint16_t>& b) {
        return ValuePlane<std::uint16_t>{b.data(), source.width, source.height, bpp,
                                         static_cast<std::ptrdiff_t>(rowValues)};
    };
    BoxPassTo16(BytesOf(source), first.data(), r, 256.0);
    BoxPassTo16(plane16(first), second.data(), r, 1.0);
    BoxPassTo16(plane16(second), first.data(), r, 1.0);
    ParallelFor(source.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* s = source.row(y);
            const std::uint16_t* b = first.data() + static_cast<std::size_t>(y) * rowValues;
            std::uint8_t* d = destination.row(y);
            for (std::size_t i = 0; i < rowValues; ++i) {
                if (!ChannelOn(mask, static_cast<int>(i % bpp))) continue;
                const float v = s[i];
                d[i] = RoundToByte(v + a * (static_cast<float>(b[i]) * (1.0f / 256.0f) - v));
            }
        }
    });
    return true;
}

}  // namespace orv::kit
