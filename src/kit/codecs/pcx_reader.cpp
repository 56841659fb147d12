// PCX reader: 1 bit in one plane (black and white), 1 bit in two to four planes and 2 or 4 bits
// in one plane (through the header's 16-colour table), 8 bits in one plane (through the
// 256-colour table at the end of the file, or grey without one), and 8 bits in three planes
// (RGB) or four (RGBA); run-length encoded or raw.
#include <cstring>

#include "kit/byte_reader.h"
#include "kit/codecs/codecs.h"

namespace orv::kit {

std::optional<OwnedImage> DecodePCX(Bytes file, const DecodeLimits& limits) {
    ByteReader r(file);
    if (r.u8() != 0x0A) return std::nullopt;
    r.skip(1);  // version
    const std::uint8_t encoding = r.u8(), bits = r.u8();
    const int xMin = r.u16le(), yMin = r.u16le(), xMax = r.u16le(), yMax = r.u16le();
    r.skip(4);  // resolution
    const auto headerPalette = r.take(48);
    r.skip(1);
    const int planes = r.u8();
    const std::size_t bytesPerLine = r.u16le();
    if (r.failed() || encoding > 1 || xMax < xMin || yMax < yMin) return std::nullopt;
    const int width = xMax - xMin + 1, height = yMax - yMin + 1;
    if (width > limits.maxSide || height > limits.maxSide) return std::nullopt;
    const bool mono = bits == 1 && planes == 1;
    const bool planar16 = bits == 1 && planes >= 2 && planes <= 4;
    const bool packed = (bits == 2 || bits == 4) && planes == 1;
    const bool indexed8 = bits == 8 && planes == 1;
    const bool rgb = bits == 8 && (planes == 3 || planes == 4);
    if (!mono && !planar16 && !packed && !indexed8 && !rgb) return std::nullopt;
    if (bytesPerLine < (static_cast<std::size_t>(width) * bits + 7) / 8) return std::nullopt;

    const std::size_t lineBytes = bytesPerLine * planes;
    const std::size_t total = lineBytes * height;
    r.seek(128);
    // A two-byte run gives at most 63 bytes.
    if (encoding == 1 ? !CanHold(r.remaining(), 32, total) : r.remaining() < total) return std::nullopt;

    // The 256-colour table: a 12 then 768 bytes at the very end.
    std::uint8_t palette[256][4] = {};
    for (int i = 0; i < 256; ++i) {
        palette[i][0] = palette[i][1] = palette[i][2] = static_cast<std::uint8_t>(i);
        palette[i][3] = 255;
    }
    if (indexed8 && file.size() >= 128 + 769 && file[file.size() - 769] == 0x0C) {
        const std::uint8_t* p = file.data() + file.size() - 768;
        for (int i = 0; i < 256; ++i) std::memcpy(palette[i], p + 3 * i, 3);
    } else if (planar16 || packed) {
        for (int i = 0; i < 16; ++i) std::memcpy(palette[i], headerPalette.data() + 3 * i, 3);
    }

    auto decoded = Buffer<std::uint8_t>::Allocate(total);
    if (encoding == 0) {
        std::memcpy(decoded.data(), r.take(total).data(), total);
    } else {
        // Runs may cross line ends; stop when the picture is full.
        for (std::size_t n = 0; n < total;) {
            std::uint8_t b = r.u8();
            std::size_t count = 1;
            if ((b & 0xC0) == 0xC0) {
                count = b & 0x3F;
                b = r.u8();
            }
            if (r.failed()) return std::nullopt;
            count = std::min(count, total - n);
            std::memset(decoded.data() + n, b, count);
            n += count;
        }
    }

    OwnedImage image = NewRGBAImage(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = decoded.data() + lineBytes * y;
        std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            if (rgb) {
                for (int c = 0; c < 3; ++c) out[c] = line[c * bytesPerLine + x];
                out[3] = planes == 4 ? line[3 * bytesPerLine + x] : 255;
                continue;
            }
            unsigned index = 0;
            if (indexed8) {
                index = line[x];
            } else if (packed) {
                const int perByte = 8 / bits;
                index = (line[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1u << bits) - 1);
            } else {
                for (int p = 0; p < planes; ++p) index |= ((line[p * bytesPerLine + x / 8] >> (7 - x % 8)) & 1u) << p;
            }
            if (mono) {
                out[0] = out[1] = out[2] = index != 0 ? 255 : 0;
                out[3] = 255;
            } else {
                std::memcpy(out, palette[index], 4);
            }
        }
    }
    return image;
}

}  // namespace orv::kit
