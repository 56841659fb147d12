// PSD writer: version 1, RGB mode, 8 bits a channel, no colour table, no resources, no
// layers; the composite image as raw planes R, G, B(, A).
#include <cstdint>
#include <vector>

#include "kit/codecs/writer_common.h"
#include "kit/image_write.h"

namespace orv::kit {

bool WritePSD(FileDest& dest, const ImageView& image) {
    if (!dest.isOpen() || !codecs::WritablePicture(image, {3, 4}, 30000)) return false;
    const int channels = image.bytesPerPixel;
    codecs::FieldWriter header;
    header.Text("8BPS");
    header.BE16(1);  // version
    header.Zeros(6);
    header.BE16(static_cast<std::uint32_t>(channels));
    header.BE32(static_cast<std::uint32_t>(image.height));
    header.BE32(static_cast<std::uint32_t>(image.width));
    header.BE16(8);  // bits a channel
    header.BE16(3);  // RGB colour mode
    header.BE32(0);  // colour mode data
    header.BE32(0);  // image resources
    header.BE32(0);  // layer and mask information
    header.BE16(0);  // raw image data
    if (!dest.Write(header.data(), header.size())) return false;

    std::vector<std::uint8_t> line(static_cast<std::size_t>(image.width));
    for (int channel = 0; channel < channels; ++channel) {
        for (int y = 0; y < image.height; ++y) {
            const std::uint8_t* source = image.row(y) + channel;
            for (int x = 0; x < image.width; ++x) line[x] = source[x * channels];
            if (!dest.Write(line.data(), line.size())) return false;
        }
    }
    return true;
}

}  // namespace orv::kit
