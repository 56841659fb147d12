// Writing picture files: one encoder per format, each writing a caller-owned picture into a
// file opened by the caller. The encoders never keep more than a few rows of scratch memory
// beside the caller's picture, so saving a large picture costs little extra.
//
// Every writer returns false, having written nothing useful, for an empty picture, a pixel
// size it does not take, a row step shorter than a row, or a side beyond what its format can
// store. Pixels are R, G, B(, A) bytes, top row first (ImageView); alpha is straight, not
// premultiplied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kit/image_view.h"

namespace orv::kit {

// A file opened for writing by its path, exactly as given (created, or truncated when it
// exists). Finish closes it; a file that was not finished with success is closed and, when it
// is a regular file, removed again, so that a failed save leaves no broken file behind.
class FileDest {
  public:
    FileDest() = default;
    explicit FileDest(const char* path);
    ~FileDest();
    FileDest(const FileDest&) = delete;
    FileDest& operator=(const FileDest&) = delete;

    bool isOpen() const noexcept { return file_ != nullptr; }
    std::FILE* stream() const noexcept { return file_; }

    // Appends bytes; false when the file is not open or the write failed.
    bool Write(const void* data, std::size_t size) noexcept;

    // Closes the file. It stays when `written` is true and every byte reached it; otherwise it
    // is removed and the result is false. Later calls return false.
    bool Finish(bool written) noexcept;

  private:
    void Discard() noexcept;

    std::FILE* file_ = nullptr;
    std::string path_;
    bool regular_ = false;
};

// A resolution as the file format itself stores it: the horizontal and vertical values and
// the format's own unit code. PNG: pixels per unit, unit 1 = metre, 0 = aspect ratio only.
// JPEG: density, unit 1 = dots per inch, 2 = dots per centimetre, 0 = aspect ratio only.
// TIFF: pixels per unit, unit 2 = inch, 3 = centimetre, 1 = none. BMP: pixels per metre (the
// format has no unit field; the code is not read).
struct Resolution {
    std::uint32_t horizontal = 0;
    std::uint32_t vertical = 0;
    std::int32_t unit = 0;
};

// A colour table for 8-bit indexed pictures: up to 256 entries of R, G, B.
struct Palette {
    std::uint8_t rgb[256][3] = {};
    int count = 0;
};

// BMP, 24 bits bottom-up, from RGB24 (bytesPerPixel 3). Pixels per metre from `resolution`
// when given, else 0.
bool WriteBMP(FileDest& dest, const ImageView& rgb, const Resolution* resolution);

// PNG of bit depth 8: colour type 2 (RGB) from 3 bytes a pixel, 6 (RGB with alpha) from 4.
// A pHYs chunk when `resolution` is given (unit 0 or 1; values up to 2^31 - 1).
bool WritePNG(FileDest& dest, const ImageView& image, const Resolution* resolution);

// The same PNG in memory, without a resolution and compressed for speed (a picture handed to
// another program at once, as the clipboard does). None for a picture WritePNG refuses or when
// the encoder fails; throws std::bad_alloc when memory runs out before encoding starts.
std::optional<std::vector<std::uint8_t>> EncodePNG(const ImageView& image);

// Baseline JPEG of `quality` (clamped to 1..100) from 3 bytes a pixel (4: alpha is dropped);
// sides up to 65500. The JFIF density from `resolution` (unit 0..2, values up to 65535),
// else the 1:1 aspect ratio with no unit.
bool WriteJPEG(FileDest& dest, const ImageView& rgb, int quality, const Resolution* resolution);

// The same JPEG (no density) into `out`, from 3 bytes a pixel in B, G, R order, as bitmaps
// store them (a negative row step walks bottom-up rows). False, `out` untouched, for a picture
// WriteJPEG would refuse. May throw std::bad_alloc when `out` grows.
bool EncodeBgrJPEG(const ImageView& bgr, int quality, std::vector<std::uint8_t>& out);

// GIF89a of an 8-bit indexed picture (bytesPerPixel 1) with `palette` (1 to 256 entries;
// every index must be below palette.count). `transparentIndex` -1 for none, else that entry
// is transparent. Sides up to 65535.
bool WriteGIF(FileDest& dest, const ImageView& indices, const Palette& palette, int transparentIndex);

// PCX version 5, three run-length-encoded 8-bit planes, from RGB24. Sides up to 65535.
bool WritePCX(FileDest& dest, const ImageView& rgb);

// PSD, the composite image only (raw planes): 3 channels from 3 bytes a pixel, 4 (the fourth
// is alpha) from 4. Sides up to 30000.
bool WritePSD(FileDest& dest, const ImageView& image);

// TGA, uncompressed true colour, top row first: 24 bits from 3 bytes a pixel, 32 bits with
// 8 alpha bits from 4. Sides up to 65535.
bool WriteTGA(FileDest& dest, const ImageView& image);

// TIFF, 8 bits a sample, LZW with the horizontal predictor: RGB from 3 bytes a pixel, RGB
// with unassociated alpha from 4. Resolution tags when `resolution` is given (unit 1..3).
bool WriteTIFF(FileDest& dest, const ImageView& image, const Resolution* resolution);

// An enhanced metafile that holds the picture as one 24-bit device-independent bitmap
// stretched to its own size, at a reference resolution of about 96 dots per inch, its frame
// and reference device consistent to the pixel. From RGB24; sides up to 1000000.
bool WriteEMF(FileDest& dest, const ImageView& rgb);

}  // namespace orv::kit
