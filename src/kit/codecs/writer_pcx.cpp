// PCX writer: version 5, 8 bits a plane, three planes (R, G, B) per scan line, each plane
// run-length encoded on its own. A run is a count byte 0xC0 | n (n up to 63) and the value;
// a single byte below 0xC0 stands for itself.
#include <cstdint>
#include <vector>

#include "kit/codecs/writer_common.h"
#include "kit/image_write.h"

namespace orv::kit {
namespace {

// Appends one plane line in PCX run-length form.
void EncodePcxRuns(const std::uint8_t* plane, std::size_t count, std::vector<std::uint8_t>& out) {
    std::size_t i = 0;
    while (i < count) {
        const std::uint8_t value = plane[i];
        std::size_t run = 1;
        while (i + run < count && run < 63 && plane[i + run] == value) ++run;
        if (run > 1 || value >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(value);
        i += run;
    }
}

}  // namespace

bool WritePCX(FileDest& dest, const ImageView& rgb) {
    if (!dest.isOpen() || !codecs::WritablePicture(rgb, {3}, 0xFFFF)) return false;
    // Plane lines hold an even number of bytes; the pad byte after an odd width is zero.
    const std::size_t bytesPerLine = (static_cast<std::size_t>(rgb.width) + 1) & ~std::size_t{1};
    codecs::FieldWriter header;
    header.U8(10);  // manufacturer
    header.U8(5);   // version
    header.U8(1);   // run-length encoding
    header.U8(8);   // bits a pixel in each plane
    header.LE16(0);
    header.LE16(0);
    header.LE16(static_cast<std::uint32_t>(rgb.width - 1));
    header.LE16(static_cast<std::uint32_t>(rgb.height - 1));
    header.LE16(72);  // horizontal dots per inch: the format wants a value, none is given
    header.LE16(72);
    header.Zeros(48);  // 16-colour palette, unused at 24 bits
    header.U8(0);
    header.U8(3);  // planes
    header.LE16(static_cast<std::uint32_t>(bytesPerLine));
    header.LE16(1);  // colour palette
    header.LE16(0);
    header.LE16(0);
    header.Zeros(54);
    if (!dest.Write(header.data(), header.size())) return false;

    std::vector<std::uint8_t> plane(bytesPerLine, 0), encoded;
    encoded.reserve(bytesPerLine * 6);
    for (int y = 0; y < rgb.height; ++y) {
        encoded.clear();
        const std::uint8_t* source = rgb.row(y);
        for (int channel = 0; channel < 3; ++channel) {
            for (int x = 0; x < rgb.width; ++x) plane[x] = source[3 * x + channel];
            EncodePcxRuns(plane.data(), bytesPerLine, encoded);
        }
        if (!dest.Write(encoded.data(), encoded.size())) return false;
    }
    return true;
}

}  // namespace orv::kit
