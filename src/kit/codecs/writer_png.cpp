// PNG writer over libpng: bit depth 8, RGB or RGB with alpha, the rows handed over as they
// are (our byte order is PNG's), an optional pHYs chunk; into a file or into memory.
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <new>

#include "kit/codecs/writer_common.h"
#include "kit/image_file.h"
#include "kit/image_write.h"

namespace orv::kit {
namespace {

[[noreturn]] void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// Where the encoded bytes go: a file, or a growing block of memory.
struct PngSink {
    std::FILE* file = nullptr;
    std::vector<std::uint8_t>* memory = nullptr;
    int compressionLevel = Z_DEFAULT_COMPRESSION;
};

// Memory running out must not unwind through libpng's C frames: it becomes a libpng error.
void AppendToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* memory = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool appended = false;
    try {
        memory->insert(memory->end(), data, data + length);
        appended = true;
    } catch (...) {}
    if (!appended) png_error(png, "out of memory");  // outside the handler: it leaves by longjmp
}
void FlushNothing(png_structp) {}

// No object with a destructor lives in this frame: libpng leaves it by longjmp on an error.
bool EncodePng(const PngSink& sink, const ImageView& image, const Resolution* resolution) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (sink.file != nullptr)
        png_init_io(png, sink.file);
    else
        png_set_write_fn(png, sink.memory, AppendToMemory, FlushNothing);
    png_set_compression_level(png, sink.compressionLevel);
    const int colourType = image.bytesPerPixel == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (resolution != nullptr) png_set_pHYs(png, info, resolution->horizontal, resolution->vertical, resolution->unit);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, image.row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePNG(FileDest& dest, const ImageView& image, const Resolution* resolution) {
    if (!dest.isOpen() || !codecs::WritablePicture(image, {3, 4}, 0x7FFFFFFF)) return false;
    if (resolution != nullptr &&
        (resolution->unit < 0 || resolution->unit > 1 || resolution->horizontal > PNG_UINT_31_MAX ||
         resolution->vertical > PNG_UINT_31_MAX))
        return false;
    return EncodePng({dest.stream(), nullptr, Z_DEFAULT_COMPRESSION}, image, resolution);
}

std::optional<std::vector<std::uint8_t>> EncodePNG(const ImageView& image) {
    if (!codecs::WritablePicture(image, {3, 4}, 0x7FFFFFFF)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(image.width) * image.height * image.bytesPerPixel / 4 + 1024);
    if (!EncodePng({nullptr, &bytes, Z_BEST_SPEED}, image, nullptr)) return std::nullopt;
    return bytes;
}

bool WritePNG(const char* path, const ImageView& rgba) {
    if (rgba.bytesPerPixel != 4) return false;
    FileDest dest(path);
    return dest.Finish(WritePNG(dest, rgba, nullptr));
}

}  // namespace orv::kit
