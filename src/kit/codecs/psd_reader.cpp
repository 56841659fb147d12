// PSD reader: the composite (merged) picture of a version-1 file, raw or PackBits-compressed,
// 8 or 16 bits a channel (16 keep the high byte), in grey, indexed, RGB and CMYK, each with the
// alpha channel that follows the colour channels; 1-bit bitmap files as black and white. Layers
// and masks are skipped. Large-document (version 2) files, 32-bit channels, the ZIP-compressed
// composites, and the Lab, duotone and multichannel modes are not read. Also the resolution
// resource.
#include <cstring>

#include "kit/byte_reader.h"
#include "kit/codecs/codecs.h"

namespace orv::kit {

namespace {

enum Mode : std::uint16_t { Bitmap = 0, Grey = 1, Indexed = 2, RGB = 3, CMYK = 4 };

struct Header {
    std::uint16_t channels = 0;
    std::uint32_t height = 0, width = 0;
    std::uint16_t depth = 0, mode = 0;
};

bool ReadHeader(ByteReader& r, Header* h) {
    if (r.u32be() != 0x38425053u || r.u16be() != 1) return false;  // "8BPS", version 1
    r.skip(6);
    h->channels = r.u16be();
    h->height = r.u32be();
    h->width = r.u32be();
    h->depth = r.u16be();
    h->mode = r.u16be();
    return !r.failed();
}

// PackBits: a count byte n, then n + 1 literal bytes (n < 128) or one byte repeated 257 - n
// times (n > 128); 128 is nothing.
bool UnpackBits(Bytes in, std::uint8_t* out, std::size_t outBytes) {
    ByteReader r(in);
    std::size_t n = 0;
    while (n < outBytes) {
        const std::uint8_t c = r.u8();
        if (r.failed()) return false;
        if (c < 128) {
            auto run = r.take(std::min<std::size_t>(c + 1u, outBytes - n));
            if (r.failed()) return false;
            std::memcpy(out + n, run.data(), run.size());
            n += run.size();
            if (c + 1u > run.size()) r.skip(c + 1u - run.size());
        } else if (c > 128) {
            const std::uint8_t v = r.u8();
            if (r.failed()) return false;
            const std::size_t count = std::min<std::size_t>(257u - c, outBytes - n);
            std::memset(out + n, v, count);
            n += count;
        }
    }
    return true;
}

}  // namespace

std::optional<OwnedImage> DecodePSD(Bytes file, const DecodeLimits& limits) {
    ByteReader r(file);
    Header h;
    if (!ReadHeader(r, &h)) return std::nullopt;
    if (h.width == 0 || h.height == 0 || h.width > static_cast<std::uint32_t>(limits.maxSide) ||
        h.height > static_cast<std::uint32_t>(limits.maxSide) || h.channels == 0 || h.channels > 56)
        return std::nullopt;
    const bool bitmap = h.mode == Bitmap && h.depth == 1;
    if (!bitmap && h.depth != 8 && h.depth != 16) return std::nullopt;
    const int colour = h.mode == RGB ? 3 : h.mode == CMYK ? 4 : (h.mode == Grey || h.mode == Indexed || bitmap) ? 1 : 0;
    if (colour == 0 || h.channels < colour) return std::nullopt;
    const bool alpha = h.channels > colour && !bitmap && h.mode != Indexed;

    const std::uint32_t colourDataLength = r.u32be();
    auto colourData = r.take(colourDataLength);
    if (h.mode == Indexed && colourData.size() < 768) return std::nullopt;
    r.skip(r.u32be());  // image resources
    r.skip(r.u32be());  // layers and masks
    const std::uint16_t compression = r.u16be();
    if (r.failed() || compression > 1) return std::nullopt;

    const std::size_t rowBytes = bitmap ? (h.width + 7u) / 8 : static_cast<std::size_t>(h.width) * (h.depth / 8);
    const std::size_t planeBytes = rowBytes * h.height;
    const int used = colour + (alpha ? 1 : 0);
    // The planes we use, decoded one after another.
    Buffer<std::uint8_t> planes;
    if (compression == 0) {
        if (r.remaining() / planeBytes < static_cast<std::size_t>(used)) return std::nullopt;
    } else {
        const std::size_t rows = static_cast<std::size_t>(h.channels) * h.height;
        if (r.remaining() / 2 < rows) return std::nullopt;
        // PackBits gives at most 128 bytes for 2.
        if (!CanHold(r.remaining() - rows * 2, 64, planeBytes * used)) return std::nullopt;
    }
    planes = Buffer<std::uint8_t>::Allocate(planeBytes * used);
    if (compression == 0) {
        std::memcpy(planes.data(), r.take(planeBytes * used).data(), planeBytes * used);
    } else {
        const std::size_t rows = static_cast<std::size_t>(h.channels) * h.height;
        ByteReader counts(r.take(rows * 2));
        std::size_t at = r.position();
        for (std::size_t row = 0; row < static_cast<std::size_t>(used) * h.height; ++row) {
            const std::size_t length = counts.u16be();
            if (at > file.size() || length > file.size() - at) return std::nullopt;
            if (!UnpackBits(file.subspan(at, length), planes.data() + row * rowBytes, rowBytes)) return std::nullopt;
            at += length;
        }
    }

    OwnedImage image = NewRGBAImage(static_cast<int>(h.width), static_cast<int>(h.height));
    const int step = h.depth == 16 ? 2 : 1;  // big-endian: the first byte is the high one
    for (std::uint32_t y = 0; y < h.height; ++y) {
        std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * h.width * 4;
        auto sample = [&](int plane, std::uint32_t x) {
            return planes[plane * planeBytes + y * rowBytes + static_cast<std::size_t>(x) * step];
        };
        for (std::uint32_t x = 0; x < h.width; ++x, out += 4) {
            out[3] = alpha ? sample(colour, x) : 255;
            if (bitmap) {
                const bool black = (planes[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
                out[0] = out[1] = out[2] = black ? 0 : 255;
            } else if (h.mode == Grey) {
                out[0] = out[1] = out[2] = sample(0, x);
            } else if (h.mode == Indexed) {
                const std::uint8_t i = sample(0, x);
                for (int c = 0; c < 3; ++c) out[c] = colourData[c * 256 + i];
            } else if (h.mode == RGB) {
                for (int c = 0; c < 3; ++c) out[c] = sample(c, x);
            } else {
                // Stored as 255 - ink: the result is (255 - ink) * (255 - black) / 255.
                const unsigned k = sample(3, x);
                for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((sample(c, x) * k + 127) / 255);
            }
        }
    }
    return image;
}

std::optional<ResolutionRecord> ReadPSDResolution(Bytes file) {
    ByteReader r(file);
    Header h;
    if (!ReadHeader(r, &h)) return std::nullopt;
    r.skip(r.u32be());
    const std::uint32_t resourcesLength = r.u32be();
    ByteReader resources(r.take(resourcesLength));
    if (r.failed()) return std::nullopt;
    ResolutionRecord record;
    while (resources.remaining() >= 12) {
        if (resources.u32be() != 0x3842494Du) break;  // "8BIM"
        const std::uint16_t id = resources.u16be();
        const std::uint8_t nameLength = resources.u8();
        resources.skip(nameLength + ((nameLength + 1u) & 1u));  // the name, padded to even
        const std::uint32_t size = resources.u32be();
        ByteReader data(resources.take(size));
        resources.skip(size & 1u);
        if (resources.failed()) break;
        if (id == 0x03ED && size >= 16) {
            // Fixed-point 16.16 pixels per inch; the unit field only says how to show it.
            record.resolution = data.u32be() >> 16;
            data.skip(4);
            record.second = data.u32be() >> 16;
            record.unit = 2;
            return record;
        }
    }
    return record;
}

}  // namespace orv::kit
