// JPEG writer over libjpeg-turbo: baseline, the library's default (4:2:0) sampling, the
// rows handed over as they are (3 bytes a pixel, or 4 with the fourth skipped), and the
// JFIF density when a resolution is given. Also into memory, from bitmap-ordered rows.
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <vector>

#include "kit/codecs/writer_common.h"
#include "kit/image_write.h"

namespace orv::kit {
namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
void OnJpegMessage(j_common_ptr, int) {}

// Where the encoded bytes go: a file, or memory that libjpeg allocates (freed with std::free).
struct JpegTarget {
    std::FILE* file = nullptr;
    unsigned char** memory = nullptr;
    unsigned long* memoryBytes = nullptr;
};

// No object with a destructor lives in this frame: libjpeg leaves it by longjmp on an error.
bool EncodeJpeg(const JpegTarget& target, const ImageView& image, J_COLOR_SPACE space, int quality,
                const Resolution* resolution) {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.emit_message = OnJpegMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    if (target.file != nullptr)
        jpeg_stdio_dest(&info, target.file);
    else
        jpeg_mem_dest(&info, target.memory, target.memoryBytes);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = image.bytesPerPixel;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (resolution != nullptr) {
        info.density_unit = static_cast<UINT8>(resolution->unit);
        info.X_density = static_cast<UINT16>(resolution->horizontal);
        info.Y_density = static_cast<UINT16>(resolution->vertical);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = image.row(static_cast<int>(info.next_scanline));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool WriteJPEG(FileDest& dest, const ImageView& rgb, int quality, const Resolution* resolution) {
    if (!dest.isOpen() || !codecs::WritablePicture(rgb, {3, 4}, JPEG_MAX_DIMENSION)) return false;
    if (resolution != nullptr &&
        (resolution->unit < 0 || resolution->unit > 2 || resolution->horizontal > 0xFFFF ||
         resolution->vertical > 0xFFFF))
        return false;
    const J_COLOR_SPACE space = rgb.bytesPerPixel == 4 ? JCS_EXT_RGBX : JCS_EXT_RGB;
    return EncodeJpeg({.file = dest.stream()}, rgb, space, std::clamp(quality, 1, 100), resolution);
}

bool EncodeBgrJPEG(const ImageView& bgr, int quality, std::vector<std::uint8_t>& out) {
    if (!codecs::WritablePicture(bgr, {3}, JPEG_MAX_DIMENSION)) return false;
    unsigned char* memory = nullptr;
    unsigned long bytes = 0;
    const bool encoded =
        EncodeJpeg({.memory = &memory, .memoryBytes = &bytes}, bgr, JCS_EXT_BGR, std::clamp(quality, 1, 100), nullptr);
    if (encoded) out.assign(memory, memory + bytes);
    std::free(memory);
    return encoded;
}

}  // namespace orv::kit
