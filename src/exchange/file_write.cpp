// The two writers by extension: the table lookup, the resolution records and the GIF path
// through the quantiser.
#include "exchange/file_write.h"

#include <cmath>
#include <new>

#include "kit/buffer.h"
#include "kit/quantize.h"

namespace orv {
namespace {

// Folds only A to Z, whatever the locale; other bytes, such as those of UTF-8 letters, pass
// unchanged.
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the given side is folded, so a table entry with a capital letter could never match. The
// walk stops at the terminator of `given`, so a shorter string is not read past its end.
bool SameExtension(std::string_view known, const char* given) {
    for (char k : known) {
        if (*given == '\0' || LowerAscii(*given) != k) return false;
        ++given;
    }
    // The given text must end here too: ".tiff" matches all of ".tif" but still has an "f" left,
    // so it is refused.
    return *given == '\0';
}

bool WriteGif(kit::FileDest& dest, const kit::ImageView& rgb) {
    kit::Buffer<std::uint8_t> indices;
    kit::Palette palette;
    // The quantiser is inside the try as well, so running out of memory there also gives false.
    // The GIF writer below is outside it, and a std::bad_alloc from there goes on to the caller.
    try {
        indices = kit::Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(rgb.width) *
                                                      static_cast<std::size_t>(rgb.height));
        // A view over `indices`, one byte a pixel: the quantiser's result lands in the buffer that
        // is written below.
        const kit::ImageView indexView{indices.data(), rgb.width, rgb.height, 1, rgb.width};
        if (!kit::QuantizeToPalette(rgb, indexView, 256, true, palette)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return kit::WriteGIF(dest, {indices.data(), rgb.width, rgb.height, 1, rgb.width}, palette, -1);
}

std::int32_t WriteByExtension(std::span<const ExtensionFormat> formats, const std::uint8_t* pixels, int bytesPerPixel,
                              std::int32_t width, std::int32_t height, const char* path, const char* extension,
                              std::int32_t dpi) {
    if (pixels == nullptr || path == nullptr || width < 1 || height < 1) return 0;
    // The extension is looked at before the file is opened, so that an unknown one leaves an
    // existing file as it was.
    const std::optional<FileFormat> format = FormatForExtension(formats, extension);
    if (!format) return 0;
    // The view takes a non-const pointer, hence the cast. The row length is widened before the
    // multiplication, so a large width cannot overflow 32 bits.
    const kit::ImageView picture{const_cast<std::uint8_t*>(pixels), width, height, bytesPerPixel,
                                 static_cast<std::ptrdiff_t>(width) * bytesPerPixel};
    kit::FileDest dest(path);
    return dest.Finish(WritePicture(dest, *format, picture, dpi)) ? 1 : 0;
}

}  // namespace

std::optional<FileFormat> FormatForExtension(std::span<const ExtensionFormat> formats, const char* extension) {
    if (extension == nullptr) return std::nullopt;
    for (const ExtensionFormat& entry : formats)
        if (SameExtension(entry.extension, extension)) return entry.format;
    return std::nullopt;
}

// For example 96 dpi gives 3779.53, stored as 3779, and 300 dpi gives 11811.
std::uint32_t PixelsPerMetre(std::int32_t dpi) {
    if (dpi < 1) return 0;
    const double ppm = std::trunc(static_cast<double>(dpi) * 39.3700787);
    // The limit is applied before the cast, because converting a double beyond the integer's range
    // is undefined; the largest dpi would give about 8.5e10.
    return ppm >= 2147483647.0 ? 2147483647u : static_cast<std::uint32_t>(ppm);
}

std::optional<kit::Resolution> ResolutionFor(FileFormat format, std::int32_t dpi) {
    if (dpi < 1) return std::nullopt;
    const auto value = static_cast<std::uint32_t>(dpi);
    switch (format) {
    case FileFormat::BMP: return kit::Resolution{PixelsPerMetre(dpi), PixelsPerMetre(dpi), 0};
    // The truncation survives a round trip: 96 dpi is stored as 3779, which GetDPIFromFile turns
    // into 95.99, cuts to 95 and snaps back to 96.
    case FileFormat::PNG: return kit::Resolution{PixelsPerMetre(dpi), PixelsPerMetre(dpi), 1};
    case FileFormat::JPEG: {
        // JFIF density fields are 16 bits wide; without the limit 65536 would wrap to 0.
        const std::uint32_t density = value > 0xFFFF ? 0xFFFF : value;
        return kit::Resolution{density, density, 1};
    }
    case FileFormat::TIFF: return kit::Resolution{value, value, 2};
    default: return std::nullopt;
    }
}

bool WritePicture(kit::FileDest& dest, FileFormat format, const kit::ImageView& picture, std::int32_t dpi) {
    const std::optional<kit::Resolution> record = ResolutionFor(format, dpi);
    // Points into `record`, which therefore has to live until the writer returns; null stands for
    // no resolution.
    const kit::Resolution* resolution = record ? &*record : nullptr;
    switch (format) {
    case FileFormat::BMP: return kit::WriteBMP(dest, picture, resolution);
    case FileFormat::PNG: return kit::WritePNG(dest, picture, resolution);
    case FileFormat::EMF: return kit::WriteEMF(dest, picture);
    case FileFormat::GIF: return WriteGif(dest, picture);
    case FileFormat::JPEG: return kit::WriteJPEG(dest, picture, kJpegQuality, resolution);
    case FileFormat::PCX: return kit::WritePCX(dest, picture);
    case FileFormat::PSD: return kit::WritePSD(dest, picture);
    case FileFormat::TGA: return kit::WriteTGA(dest, picture);
    case FileFormat::TIFF: return kit::WriteTIFF(dest, picture, resolution);
    }
    return false;
}

std::int32_t WriteToFileRGB24(const std::uint8_t* rgb, std::int32_t width, std::int32_t height, const char* path,
                              const char* extension, std::int32_t dpi) {
    return WriteByExtension(kRGB24Formats, rgb, 3, width, height, path, extension, dpi);
}

// An extension outside this writer's table, such as ".jpg", gives 0 even though the RGB24 writer
// accepts it.
std::int32_t WriteToFileRGBA32(const std::uint8_t* rgba, std::int32_t width, std::int32_t height, const char* path,
                               const char* extension, std::int32_t dpi) {
    return WriteByExtension(kRGBA32Formats, rgba, 4, width, height, path, extension, dpi);
}

}  // namespace orv
