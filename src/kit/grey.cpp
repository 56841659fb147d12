// Grey conversion: the luma of each pixel into a one-byte plane.
#include "kit/grey.h"

#include <cstring>

namespace orv::kit {

namespace {

// Bytes is the step from one pixel to the next. GreyOf takes the first three bytes, so with a step
// of 4 the alpha is passed over unread.
template <int Bytes>
void GreyRow(const std::uint8_t* src, std::uint8_t* dst, int width) {
    for (int x = 0; x < width; ++x, src += Bytes) dst[x] = GreyOf(src[0], src[1], src[2]);
}

}  // namespace

bool ToGrey8(const ImageView& source, const ImageView& destination) {
    if (source.empty() || destination.empty() || destination.bytesPerPixel != 1) return false;
    if (source.width != destination.width || source.height != destination.height) return false;
    const int b = source.bytesPerPixel;
    if (b != 1 && b != 3 && b != 4) return false;
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* src = source.row(y);
        std::uint8_t* dst = destination.row(y);
        // One byte a pixel is already grey. memmove, unlike memcpy, allows a row's source and
        // destination bytes to overlap, as when both views name the same memory.
        if (b == 1)
            std::memmove(dst, src, static_cast<std::size_t>(source.width));
        else if (b == 3)
            GreyRow<3>(src, dst, source.width);
        else
            GreyRow<4>(src, dst, source.width);
    }
    return true;
}

}  // namespace orv::kit
