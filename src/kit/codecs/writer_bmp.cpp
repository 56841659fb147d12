// BMP writer: a 40-byte information header, 24 bits a pixel, rows bottom-up in B, G, R
// order, each padded to a multiple of four bytes.
#include <cstdint>
#include <vector>

#include "kit/codecs/writer_common.h"
#include "kit/image_write.h"

namespace orv::kit {

bool WriteBMP(FileDest& dest, const ImageView& rgb, const Resolution* resolution) {
    if (!dest.isOpen() || !codecs::WritablePicture(rgb, {3}, 0x7FFFFFFF)) return false;
    const std::uint64_t rowSize = (static_cast<std::uint64_t>(rgb.width) * 3 + 3) & ~std::uint64_t{3};
    const std::uint64_t imageSize = rowSize * static_cast<std::uint64_t>(rgb.height);
    constexpr std::uint32_t kHeaders = 14 + 40;
    if (imageSize > 0xFFFFFFFFu - kHeaders) return false;

    codecs::FieldWriter header;
    header.Text("BM");
    header.LE32(static_cast<std::uint32_t>(kHeaders + imageSize));
    header.LE32(0);
    header.LE32(kHeaders);
    header.LE32(40);
    header.LE32(static_cast<std::uint32_t>(rgb.width));
    header.LE32(static_cast<std::uint32_t>(rgb.height));  // positive: bottom-up
    header.LE16(1);                                       // planes
    header.LE16(24);
    header.LE32(0);  // no compression
    header.LE32(static_cast<std::uint32_t>(imageSize));
    header.LE32(resolution != nullptr ? resolution->horizontal : 0);
    header.LE32(resolution != nullptr ? resolution->vertical : 0);
    header.LE32(0);  // colours used
    header.LE32(0);  // important colours
    if (!dest.Write(header.data(), header.size())) return false;

    std::vector<std::uint8_t> line(rowSize, 0);
    for (int y = rgb.height - 1; y >= 0; --y) {
        codecs::ReverseRgbRow(rgb.row(y), rgb.width, line.data());
        if (!dest.Write(line.data(), line.size())) return false;
    }
    return true;
}

}  // namespace orv::kit
