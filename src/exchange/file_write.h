// Writing host pictures to files, the format chosen by the extension the host gives.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "kit/image_write.h"

namespace orv {

enum class FileFormat { BMP, PNG, EMF, GIF, JPEG, PCX, PSD, TGA, TIFF };

struct ExtensionFormat {
    std::string_view extension;  // whole, dot included, lower case
    FileFormat format;
};

// The RGB24 writer's extensions, in the order they are tested. ".wmf" writes the same
// enhanced metafile as ".emf".
inline constexpr ExtensionFormat kRGB24Formats[] = {
    {".bmp", FileFormat::BMP},  {".png", FileFormat::PNG}, {".emf", FileFormat::EMF}, {".gif", FileFormat::GIF},
    {".jpg", FileFormat::JPEG}, {".pcx", FileFormat::PCX}, {".psd", FileFormat::PSD}, {".wmf", FileFormat::EMF},
};

// The RGBA32 writer's extensions: the formats that keep alpha.
inline constexpr ExtensionFormat kRGBA32Formats[] = {
    {".png", FileFormat::PNG}, {".tga", FileFormat::TGA}, {".tif", FileFormat::TIFF}};

// The JPEG quality both writers and the web pictures use.
inline constexpr int kJpegQuality = 75;

// The format whose extension equals `extension` whole, compared without regard to ASCII case;
// none for a null or unknown extension.
std::optional<FileFormat> FormatForExtension(std::span<const ExtensionFormat> formats, const char* extension);

// Pixels per metre for a resolution in dots per inch: trunc(dpi x 39.3700787), in double
// precision, for dpi from 1 up to where the result still fits in 31 bits (larger dpi give
// 2^31 - 1). Below 1: 0.
std::uint32_t PixelsPerMetre(std::int32_t dpi);

// The resolution record each format gets for `dpi`, none for a format that stores none or a
// dpi below 1. BMP {ppm, ppm, 0} and PNG {ppm, ppm, 1} in pixels per metre, JPEG {dpi, dpi, 1}
// (dpi up to 65535, larger ones stored as 65535), TIFF {dpi, dpi, 2}.
std::optional<kit::Resolution> ResolutionFor(FileFormat format, std::int32_t dpi);

// Writes a packed width x height picture of 3 (RGB24) or 4 (RGBA32) bytes a pixel to `path`
// in the format `extension` picks from the writer's table. Returns 1 when the file was
// written, 0 when it was not: a null pointer, a side below 1 or an unknown extension leave
// the path untouched; a writer that fails removes the file it had begun. Throws
// std::bad_alloc when the writer's scratch memory is not there.
std::int32_t WriteToFileRGB24(const std::uint8_t* rgb, std::int32_t width, std::int32_t height, const char* path,
                              const char* extension, std::int32_t dpi);
std::int32_t WriteToFileRGBA32(const std::uint8_t* rgba, std::int32_t width, std::int32_t height, const char* path,
                               const char* extension, std::int32_t dpi);

// Writes `picture` (3 or 4 bytes a pixel) in `format` to an open destination, with the
// format's resolution record for `dpi`. GIF goes through the quantiser to 256 colours with
// dithering; a quantiser that cannot run gives false.
bool WritePicture(kit::FileDest& dest, FileFormat format, const kit::ImageView& picture, std::int32_t dpi);

}  // namespace orv
