/*
 * Takes a snapshot of a picture row by row, so that an effect can read the old pixels while it
 * overwrites them.
 */
#include "script/effects/pixels.h"

#include <cstring>

namespace orv::script {

PictureCopy::PictureCopy(const kit::ImageView& picture) {
    const std::size_t rowBytes =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.bytesPerPixel);
    bytes = kit::Buffer<std::uint8_t>::Allocate(rowBytes * static_cast<std::size_t>(picture.height));
    EachRow(picture, [&](int y) {
        std::memcpy(bytes.data() + static_cast<std::size_t>(y) * rowBytes, picture.row(y), rowBytes);
    });
    // The stride is rowBytes, without any padding of the source; the view points into bytes.
    view = {bytes.data(), picture.width, picture.height, picture.bytesPerPixel, static_cast<std::ptrdiff_t>(rowBytes)};
}

}  // namespace orv::script
