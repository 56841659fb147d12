// PNG reader: every colour type (grey, grey with alpha, palette, RGB, RGBA) at every bit depth
// (1, 2, 4, 8, 16), interlaced or not; palette and single-colour transparency become alpha, and
// 16-bit samples keep their high byte. Gamma and colour-profile chunks are not applied, so
// samples come out as stored. Also the pHYs resolution. Decoding is libpng's.
//
// libpng reports errors by longjmp. Only the two small functions that call it set the jump
// point, and they hold nothing that needs a destructor: the output is allocated between them.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <limits>

#include "kit/byte_reader.h"
#include "kit/codecs/codecs.h"

namespace orv::kit {

namespace {

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > in->Remaining()) png_error(png, "truncated");
    in->Take(out, length);
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

struct Header {
    png_uint_32 width = 0, height = 0;
    int colorType = 0, bitDepth = 0, interlace = 0;
};

// The header, with the transforms that turn every colour type into 8-bit RGBA. False on error.
bool ReadHeader(png_structp png, png_infop info, int maxSide, Header* h) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    png_set_chunk_malloc_max(png, 8u << 20);
    // Text, palette suggestions and Exif are never read. libpng only warns when such a chunk
    // claims more than the limit above and then allocates its whole length anyway (a 194-byte
    // file asked for 976 MB), so they are skipped unread.
    static constexpr png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0sPLT\0eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 5);
    png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
    png_read_info(png, info);
    png_get_IHDR(png, info, &h->width, &h->height, &h->bitDepth, &h->colorType, &h->interlace, nullptr, nullptr);
    png_set_expand(png);  // palette to RGB, low-bit grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (h->colorType == PNG_COLOR_TYPE_GRAY || h->colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only acts where there is no alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(h->width) * 4;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    (void)info;
    return true;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReader() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (png != nullptr) info = png_create_info_struct(png);
    }
    ~PngReader() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
};

// The compressed bytes a file carries in its IDAT chunks, or 0 when the chunk list is broken
// before the first IDAT ends. Lets a short file that claims a huge picture be refused before
// the picture is allocated.
std::uint64_t CompressedImageBytes(Bytes file) {
    ByteReader r(file, 8);
    std::uint64_t total = 0;
    while (!r.failed() && r.remaining() >= 12) {
        const std::uint32_t length = r.u32be();
        const std::uint32_t type = r.u32be();
        if (length > 0x7FFFFFFFu) break;
        if (type == 0x49444154u) total += std::min<std::uint64_t>(length, r.remaining());  // IDAT
        if (type == 0x49454E44u) break;                                                    // IEND
        r.skip(static_cast<std::size_t>(length) + 4);
    }
    return total;
}

}  // namespace

std::optional<OwnedImage> DecodePNG(Bytes file, const DecodeLimits& limits) {
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return std::nullopt;
    PngReader reader;
    if (reader.png == nullptr || reader.info == nullptr) return std::nullopt;
    MemoryInput input{file};
    png_set_read_fn(reader.png, &input, ReadFromMemory);

    Header h;
    if (!ReadHeader(reader.png, reader.info, limits.maxSide, &h)) return std::nullopt;
    if (h.width == 0 || h.height == 0 || h.width > static_cast<png_uint_32>(limits.maxSide) ||
        h.height > static_cast<png_uint_32>(limits.maxSide))
        return std::nullopt;
    // Deflate expands at most 1032 to one: fewer compressed bytes than that cannot be this picture.
    const std::uint64_t rawRow = (static_cast<std::uint64_t>(h.width) * h.bitDepth *
                                      (h.colorType == PNG_COLOR_TYPE_RGB_ALPHA        ? 4
                                           : h.colorType == PNG_COLOR_TYPE_RGB        ? 3
                                           : h.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                                      : 1) +
                                  7) /
            8 +
        1;
    if (!CanHold(CompressedImageBytes(file), 1032, rawRow * h.height)) return std::nullopt;

    OwnedImage image = NewRGBAImage(static_cast<int>(h.width), static_cast<int>(h.height));
    Buffer<png_bytep> rows = Buffer<png_bytep>::Allocate(h.height);
    for (png_uint_32 y = 0; y < h.height; ++y)
        rows[y] = image.pixels.data() + static_cast<std::size_t>(y) * h.width * 4;
    if (!ReadRows(reader.png, reader.info, rows.data())) return std::nullopt;
    return image;
}

std::optional<ResolutionRecord> ReadPNGResolution(Bytes file) {
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return std::nullopt;
    // Only the chunk list is walked; no pixel is decoded.
    ByteReader r(file, 8);
    ResolutionRecord record;
    while (!r.failed() && r.remaining() >= 12) {
        const std::uint32_t length = r.u32be();
        const std::uint32_t type = r.u32be();
        if (type == 0x70485973u && length == 9) {  // pHYs
            record.resolution = r.u32be();
            record.second = r.u32be();
            record.unit = r.u8();
            return r.failed() ? std::nullopt : std::optional(record);
        }
        if (type == 0x49444154u || type == 0x49454E44u) break;  // pHYs comes before IDAT
        if (length > 0x7FFFFFFFu) return std::nullopt;
        r.skip(static_cast<std::size_t>(length) + 4);
    }
    return record;
}

}  // namespace orv::kit
