// TGA reader: colour-mapped (8- and 16-bit indices into 15-, 16-, 24- or 32-bit colour maps),
// true-colour (15, 16, 24 and 32 bits) and grey (8 bits, and 16 as grey with alpha) pictures,
// uncompressed or run-length encoded, in all four origins. 32-bit pixels carry alpha; 16-bit
// ones carry it in their top bit when the header announces an alpha bit. The developer area
// and the extension area are not read.
#include <cstring>

#include "kit/byte_reader.h"
#include "kit/codecs/codecs.h"

namespace orv::kit {

namespace {

struct Header {
    std::uint8_t idLength, mapType, imageType;
    std::uint16_t mapFirst, mapLength;
    std::uint8_t mapDepth;
    std::uint16_t width, height;
    std::uint8_t depth, descriptor;
};

// A 5-5-5 colour (with its top bit as alpha when `alpha`) as RGBA.
inline void From555(std::uint16_t v, bool alpha, std::uint8_t* out) {
    const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
    out[0] = static_cast<std::uint8_t>(r << 3 | r >> 2);
    out[1] = static_cast<std::uint8_t>(g << 3 | g >> 2);
    out[2] = static_cast<std::uint8_t>(b << 3 | b >> 2);
    out[3] = alpha ? ((v & 0x8000) != 0 ? 255 : 0) : 255;
}

// A stored colour of 15/16, 24 or 32 bits (B, G, R[, A] in the file) as RGBA.
inline void ColourToRGBA(const std::uint8_t* in, int depth, bool alpha16, std::uint8_t* out) {
    switch (depth) {
    case 15:
    case 16: From555(static_cast<std::uint16_t>(in[0] | in[1] << 8), depth == 16 && alpha16, out); break;
    case 24:
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 255;
        break;
    default:
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = in[3];
        break;
    }
}

}  // namespace

std::optional<OwnedImage> DecodeTGA(Bytes file, const DecodeLimits& limits) {
    ByteReader r(file);
    Header h{};
    h.idLength = r.u8();
    h.mapType = r.u8();
    h.imageType = r.u8();
    h.mapFirst = r.u16le();
    h.mapLength = r.u16le();
    h.mapDepth = r.u8();
    r.skip(4);
    h.width = r.u16le();
    h.height = r.u16le();
    h.depth = r.u8();
    h.descriptor = r.u8();
    if (r.failed() || h.width == 0 || h.height == 0 || h.width > limits.maxSide || h.height > limits.maxSide ||
        h.mapType > 1)
        return std::nullopt;
    const int kind = h.imageType & 7;  // 1 mapped, 2 true colour, 3 grey
    const bool rle = (h.imageType & 8) != 0;
    if (kind < 1 || kind > 3 || (h.imageType & ~0xB) != 0) return std::nullopt;
    if (kind == 1 && (h.mapType != 1 || (h.depth != 8 && h.depth != 16))) return std::nullopt;
    if (kind == 2 && h.depth != 15 && h.depth != 16 && h.depth != 24 && h.depth != 32) return std::nullopt;
    if (kind == 3 && h.depth != 8 && h.depth != 16) return std::nullopt;
    const bool alpha16 = (h.descriptor & 15) != 0;

    r.skip(h.idLength);
    // The colour map, already as RGBA.
    Buffer<std::uint8_t> map;
    if (h.mapType == 1) {
        if (h.mapDepth != 15 && h.mapDepth != 16 && h.mapDepth != 24 && h.mapDepth != 32) return std::nullopt;
        const std::size_t entryBytes = (h.mapDepth + 7u) / 8;
        auto stored = r.take(entryBytes * h.mapLength);
        if (r.failed()) return std::nullopt;
        map = Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(h.mapLength) * 4);
        for (std::size_t i = 0; i < h.mapLength; ++i)
            ColourToRGBA(stored.data() + i * entryBytes, h.mapDepth, alpha16, map.data() + 4 * i);
    }

    const std::size_t pixelBytes = (h.depth + 7u) / 8;
    const std::size_t pixels = static_cast<std::size_t>(h.width) * h.height;
    // A run packet gives at most 128 pixels for 1 + pixelBytes bytes.
    if (rle ? !CanHold(r.remaining(), 128, pixels * (1 + pixelBytes)) : r.remaining() < pixels * pixelBytes)
        return std::nullopt;

    OwnedImage image = NewRGBAImage(h.width, h.height);
    const bool topDown = (h.descriptor & 0x20) != 0, rightToLeft = (h.descriptor & 0x10) != 0;
    auto convert = [&](const std::uint8_t* in, std::uint8_t* out) {
        if (kind == 1) {
            const unsigned index = h.depth == 8 ? in[0] : static_cast<unsigned>(in[0] | in[1] << 8);
            const long entry = static_cast<long>(index) - h.mapFirst;
            if (entry >= 0 && entry < h.mapLength)
                std::memcpy(out, map.data() + 4 * entry, 4);
            else
                out[0] = out[1] = out[2] = 0, out[3] = 255;  // outside the map: black
        } else if (kind == 3) {
            out[0] = out[1] = out[2] = in[0];
            out[3] = h.depth == 16 ? in[1] : 255;
        } else {
            ColourToRGBA(in, h.depth, alpha16, out);
        }
    };
    auto place = [&](std::size_t n, std::uint8_t* rgba) {
        const std::size_t storedRow = n / h.width, storedColumn = n % h.width;
        const std::size_t y = topDown ? storedRow : h.height - 1 - storedRow;
        const std::size_t x = rightToLeft ? h.width - 1 - storedColumn : storedColumn;
        std::memcpy(image.pixels.data() + (y * h.width + x) * 4, rgba, 4);
    };
    std::uint8_t rgba[4];
    if (!rle) {
        auto data = r.take(pixels * pixelBytes);
        for (std::size_t n = 0; n < pixels; ++n) {
            convert(data.data() + n * pixelBytes, rgba);
            place(n, rgba);
        }
        return image;
    }
    for (std::size_t n = 0; n < pixels;) {
        const std::uint8_t packet = r.u8();
        const std::size_t count = std::min<std::size_t>((packet & 0x7F) + 1u, pixels - n);
        if ((packet & 0x80) != 0) {
            auto value = r.take(pixelBytes);
            if (r.failed()) return std::nullopt;
            convert(value.data(), rgba);
            for (std::size_t i = 0; i < count; ++i) place(n++, rgba);
        } else {
            auto values = r.take(pixelBytes * ((packet & 0x7F) + 1u));
            if (r.failed()) return std::nullopt;
            for (std::size_t i = 0; i < count; ++i) {
                convert(values.data() + i * pixelBytes, rgba);
                place(n++, rgba);
            }
        }
        if (r.failed()) return std::nullopt;
    }
    return image;
}

}  // namespace orv::kit
