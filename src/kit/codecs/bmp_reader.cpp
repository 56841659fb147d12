// BMP reader: the core (12-byte), info (40), OS/2 2.x (16 and 64), v2 (52), v3 (56), v4 (108)
// and v5 (124) headers; bottom-up and top-down rows; 1, 2, 4 and 8 bits through the colour table,
// 16 and 32 bits with the default layouts (5-5-5, and 8-8-8 with the fourth byte unused) or with
// bit-field masks (the alpha mask where the header has one), 24 bits; RLE8 and RLE4. Pixels that
// the run-length codes skip take colour 0 of the table. Embedded JPEG or PNG bits, the OS/2
// Huffman and RLE24 codings, and colour profiles are not read. Also the resolution, in pixels
// per metre. The same code reads the headerless bitmaps inside metafiles (DecodeDIB).
#include <bit>
#include <cstring>

#include "kit/byte_reader.h"
#include "kit/codecs/codecs.h"

namespace orv::kit {

namespace {

constexpr std::uint32_t kRGB = 0, kRLE8 = 1, kRLE4 = 2, kBitFields = 3, kAlphaBitFields = 6;

struct DibHeader {
    std::uint32_t headerSize = 0;
    std::int32_t width = 0, height = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kRGB;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[4] = {};  // R, G, B, A
    bool hasMasks = false;
    std::size_t paletteAt = 0;  // offset of the colour table in the info span
    int paletteEntryBytes = 4;
};

// One channel of a bit-field layout: where it sits and how wide it is.
struct Field {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

bool MakeField(std::uint32_t mask, Field* f) {
    f->mask = mask;
    if (mask == 0) return true;
    f->shift = std::countr_zero(mask);
    f->bits = std::popcount(mask);
    // Only a contiguous run of bits is a channel.
    return (mask >> f->shift) == ((f->bits == 32 ? 0u : (1u << f->bits)) - 1u);
}

// The channel's value widened (by repeating its bits) or narrowed (high bits) to 8 bits.
inline std::uint8_t FieldValue(std::uint32_t pixel, const Field& f) {
    if (f.bits == 0) return 0;  // a channel the layout leaves out
    std::uint32_t v = (pixel & f.mask) >> f.shift;
    if (f.bits >= 8) return static_cast<std::uint8_t>(v >> (f.bits - 8));
    std::uint32_t out = 0;
    for (int have = 0; have < 8; have += f.bits) out = (out << f.bits) | v;
    const int total = ((8 + f.bits - 1) / f.bits) * f.bits;
    return static_cast<std::uint8_t>(out >> (total - 8));
}

bool ReadDibHeader(Bytes info, DibHeader* h) {
    ByteReader r(info);
    h->headerSize = r.u32le();
    if (h->headerSize == 12) {
        h->width = r.u16le();
        h->height = r.i16le();
        r.skip(2);
        h->bitCount = r.u16le();
        h->paletteEntryBytes = 3;
    } else if (h->headerSize >= 16 && h->headerSize <= 124) {
        if (h->headerSize != 16 && h->headerSize < 40) return false;
        h->width = r.i32le();
        h->height = r.i32le();
        r.skip(2);
        h->bitCount = r.u16le();
        if (h->headerSize >= 40) {
            h->compression = r.u32le();
            r.skip(12);  // image size, resolution
            h->colorsUsed = r.u32le();
            r.skip(4);
        }
        const bool os2 = h->headerSize == 16 || h->headerSize == 64;
        if (os2 && h->compression > kRLE4) return false;  // Huffman 1D and RLE24
        if (h->compression == kBitFields || h->compression == kAlphaBitFields) {
            // The masks are part of the v2+ headers, or follow the 40-byte one.
            r.seek(40);
            const int count = h->headerSize >= 56   ? 4
                : h->headerSize >= 52               ? 3
                : h->compression == kAlphaBitFields ? 4
                                                    : 3;
            for (int i = 0; i < count; ++i) h->masks[i] = r.u32le();
            h->hasMasks = true;
        }
    } else {
        return false;
    }
    if (r.failed()) return false;
    h->paletteAt = h->headerSize;
    if (h->headerSize == 40 && h->compression == kBitFields) h->paletteAt += 12;
    if (h->headerSize == 40 && h->compression == kAlphaBitFields) h->paletteAt += 16;
    return true;
}

struct Palette {
    std::uint8_t rgba[256][4] = {};  // entries past the table stay black
};

Palette ReadPalette(Bytes info, const DibHeader& h) {
    Palette p;
    for (auto& e : p.rgba) e[3] = 255;
    if (h.bitCount > 8) return p;
    std::size_t count = h.colorsUsed != 0 ? h.colorsUsed : (1u << h.bitCount);
    if (count > 256) count = 256;
    ByteReader r(info, h.paletteAt);
    for (std::size_t i = 0; i < count && r.remaining() >= static_cast<std::size_t>(h.paletteEntryBytes); ++i) {
        auto e = r.take(static_cast<std::size_t>(h.paletteEntryBytes));
        p.rgba[i][0] = e[2];
        p.rgba[i][1] = e[1];
        p.rgba[i][2] = e[0];
    }
    return p;
}

// Run-length decoding into one palette index per pixel, rows bottom-up as stored.
bool DecodeRLE(Bytes bits, int width, int height, bool four, Buffer<std::uint8_t>& indices) {
    ByteReader r(bits);
    long x = 0, y = 0;
    auto put = [&](std::uint8_t index) {
        if (x < width && y < height) indices[static_cast<std::size_t>(y) * width + x] = index;
        ++x;
    };
    while (y < height) {
        const std::uint8_t count = r.u8(), value = r.u8();
        if (r.failed()) return false;
        if (count > 0) {
            for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            x += r.u8();
            y += r.u8();
        } else {
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            auto run = r.take(bytes + (bytes & 1));
            if (r.failed()) return false;
            for (int i = 0; i < value; ++i) put(four ? ((i & 1) ? run[i / 2] & 15 : run[i / 2] >> 4) : run[i]);
        }
        if (x > width + 65536L) return false;  // a run far past the row is garbage, not a picture
    }
    return true;
}

std::optional<OwnedImage> DecodeBits(Bytes info, const DibHeader& h, Bytes bits, const DecodeLimits& limits,
                                     bool alphaInFourthByte = false) {
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN) return std::nullopt;
    const bool topDown = h.height < 0;
    const int width = h.width, height = topDown ? -h.height : h.height;
    if (width > limits.maxSide || height > limits.maxSide) return std::nullopt;
    const int bpp = h.bitCount;
    const bool rle = h.compression == kRLE8 || h.compression == kRLE4;
    if (rle && (topDown || bpp != (h.compression == kRLE8 ? 8 : 4))) return std::nullopt;
    if (h.hasMasks && bpp != 16 && bpp != 32) return std::nullopt;
    if (!rle && !h.hasMasks && h.compression != kRGB) return std::nullopt;
    if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return std::nullopt;

    const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    // RLE8 writes at most 255 pixels from two bytes; a shorter file cannot hold the picture
    // unless it ends early, which we accept (the rest is colour 0).
    if (!rle && bits.size() < stride * height) return std::nullopt;

    Field fields[4];
    if (bpp == 16 || bpp == 32) {
        std::uint32_t masks[4] = {0x7C00, 0x03E0, 0x001F, 0};
        if (bpp == 32) {
            masks[0] = 0xFF0000;
            masks[1] = 0xFF00;
            masks[2] = 0xFF;
        }
        if (bpp == 32 && alphaInFourthByte) masks[3] = 0xFF000000u;
        if (h.hasMasks) std::memcpy(masks, h.masks, sizeof masks);
        for (int i = 0; i < 4; ++i)
            if (!MakeField(masks[i], &fields[i])) return std::nullopt;
    }
    const Palette palette = ReadPalette(info, h);

    OwnedImage image = NewRGBAImage(width, height);
    Buffer<std::uint8_t> indices;
    if (rle) {
        indices = Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(width) * height);
        if (!DecodeRLE(bits, width, height, h.compression == kRLE4, indices)) return std::nullopt;
    }
    for (int y = 0; y < height; ++y) {
        const int storedRow = topDown ? y : height - 1 - y;
        std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * width * 4;
        if (rle) {
            const std::uint8_t* in = indices.data() + static_cast<std::size_t>(storedRow) * width;
            for (int x = 0; x < width; ++x) std::memcpy(out + 4 * x, palette.rgba[in[x]], 4);
            continue;
        }
        const std::uint8_t* in = bits.data() + stride * storedRow;
        switch (bpp) {
        case 1:
        case 2:
        case 4:
        case 8: {
            const int perByte = 8 / bpp, mask = (1 << bpp) - 1;
            for (int x = 0; x < width; ++x) {
                const int shift = 8 - bpp * (x % perByte + 1);
                std::memcpy(out + 4 * x, palette.rgba[(in[x / perByte] >> shift) & mask], 4);
            }
            break;
        }
        case 24:
            for (int x = 0; x < width; ++x, in += 3, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 255;
            }
            break;
        default: {  // 16 and 32 through the fields
            const int bytes = bpp / 8;
            for (int x = 0; x < width; ++x, in += bytes, out += 4) {
                const std::uint32_t p = bytes == 2 ? static_cast<std::uint32_t>(in[0] | in[1] << 8)
                                                   : static_cast<std::uint32_t>(in[0] | in[1] << 8 | in[2] << 16) |
                        static_cast<std::uint32_t>(in[3]) << 24;
                for (int c = 0; c < 3; ++c) out[c] = FieldValue(p, fields[c]);
                out[3] = fields[3].mask != 0 ? FieldValue(p, fields[3]) : 255;
            }
            break;
        }
        }
    }
    return image;
}

// Where the bits of a headerless bitmap start: after the header, its masks and the colour table.
std::size_t BitsOffset(const DibHeader& h) {
    std::size_t colors = 0;
    if (h.bitCount <= 8) colors = h.colorsUsed != 0 ? std::min<std::uint32_t>(h.colorsUsed, 256) : 1u << h.bitCount;
    return h.paletteAt + colors * h.paletteEntryBytes;
}

}  // namespace

std::optional<DIBLayout> ReadDIBLayout(Bytes info) {
    DibHeader h;
    if (!ReadDibHeader(info, &h) || h.width <= 0 || h.height == 0 || h.height == INT32_MIN) return std::nullopt;
    return DIBLayout{h.width, h.height < 0 ? -h.height : h.height, h.height < 0, BitsOffset(h)};
}

std::optional<OwnedImage> DecodeDIB(Bytes info, Bytes bits, const DecodeLimits& limits, bool alphaInFourthByte) {
    DibHeader h;
    if (!ReadDibHeader(info, &h)) return std::nullopt;
    if (bits.empty()) {
        const std::size_t at = BitsOffset(h);
        if (at > info.size()) return std::nullopt;
        bits = info.subspan(at);
    }
    return DecodeBits(info, h, bits, limits, alphaInFourthByte);
}

std::optional<OwnedImage> DecodeBMP(Bytes file, const DecodeLimits& limits) {
    if (file.size() < 18 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    ByteReader r(file, 10);
    const std::uint32_t bitsAt = r.u32le();
    const Bytes info = file.subspan(14);
    DibHeader h;
    if (!ReadDibHeader(info, &h)) return std::nullopt;
    if (bitsAt < 14 + h.paletteAt || bitsAt >= file.size()) return DecodeDIB(info, {}, limits);
    return DecodeBits(info, h, file.subspan(bitsAt), limits);
}

std::optional<ResolutionRecord> ReadBMPResolution(Bytes file) {
    if (file.size() < 18 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    ByteReader r(file, 14);
    const std::uint32_t headerSize = r.u32le();
    ResolutionRecord record{0, 0, 2};
    if (headerSize < 40 && headerSize != 16) return record;
    if (headerSize == 16) return record;
    r.seek(14 + 24);
    record.resolution = r.u32le();
    record.second = r.u32le();
    return r.failed() ? std::nullopt : std::optional(record);
}

}  // namespace orv::kit
