// TGA writer: image type 2 (uncompressed true colour), top row first, B, G, R(, A) pixels,
// and the version 2 footer that lets readers recognise the file by its content.
#include <cstdint>
#include <vector>

#include "kit/codecs/writer_common.h"
#include "kit/image_write.h"

namespace orv::kit {

bool WriteTGA(FileDest& dest, const ImageView& image) {
    if (!dest.isOpen() || !codecs::WritablePicture(image, {3, 4}, 0xFFFF)) return false;
    const int channels = image.bytesPerPixel;
    codecs::FieldWriter header;
    header.U8(0);     // no image identifier
    header.U8(0);     // no colour map
    header.U8(2);     // uncompressed true colour
    header.Zeros(5);  // colour map fields: no map
    header.LE16(0);   // x origin
    header.LE16(0);   // y origin
    header.LE16(static_cast<std::uint32_t>(image.width));
    header.LE16(static_cast<std::uint32_t>(image.height));
    header.U8(static_cast<std::uint32_t>(channels * 8));
    header.U8((channels == 4 ? 8u : 0u) | 0x20u);  // alpha bits; bit 5: top row first
    if (!dest.Write(header.data(), header.size())) return false;

    const std::size_t rowSize = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> line(rowSize);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* source = image.row(y);
        for (std::size_t i = 0; i < rowSize; i += static_cast<std::size_t>(channels)) {
            line[i] = source[i + 2];
            line[i + 1] = source[i + 1];
            line[i + 2] = source[i];
            if (channels == 4) line[i + 3] = source[i + 3];
        }
        if (!dest.Write(line.data(), line.size())) return false;
    }
    codecs::FieldWriter footer;
    footer.LE32(0);  // no extension area
    footer.LE32(0);  // no developer directory
    footer.Text("TRUEVISION-XFILE.");
    footer.U8(0);
    return dest.Write(footer.data(), footer.size());
}

}  // namespace orv::kit
