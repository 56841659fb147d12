// Small helpers the file writers share: argument checks and little- and big-endian fields.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "kit/image_view.h"

namespace orv::kit::codecs {

// A picture a writer can take: not empty, one of the pixel sizes it accepts, sides up to
// `maxSide`, rows that do not overlap.
inline bool WritablePicture(const ImageView& image, std::initializer_list<int> pixelSizes, int maxSide) {
    if (image.empty() || image.width > maxSide || image.height > maxSide) return false;
    bool sizeAccepted = false;
    for (int size : pixelSizes) sizeAccepted = sizeAccepted || image.bytesPerPixel == size;
    if (!sizeAccepted) return false;
    const std::ptrdiff_t rowStep = image.rowBytes < 0 ? -image.rowBytes : image.rowBytes;
    return rowStep >= static_cast<std::ptrdiff_t>(image.width) * image.bytesPerPixel;
}

// One row of R, G, B pixels as B, G, R, the order of device-independent bitmaps.
inline void ReverseRgbRow(const std::uint8_t* rgb, int width, std::uint8_t* bgr) {
    for (int x = 0; x < width; ++x) {
        bgr[3 * x] = rgb[3 * x + 2];
        bgr[3 * x + 1] = rgb[3 * x + 1];
        bgr[3 * x + 2] = rgb[3 * x];
    }
}

// Header fields built in memory before they go to the file in one write.
class FieldWriter {
  public:
    void U8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void LE16(std::uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void LE32(std::uint32_t v) {
        LE16(v);
        LE16(v >> 16);
    }
    void BE16(std::uint32_t v) {
        U8(v >> 8);
        U8(v);
    }
    void BE32(std::uint32_t v) {
        BE16(v >> 16);
        BE16(v);
    }
    void Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void Text(const char* text) {
        while (*text) U8(static_cast<unsigned char>(*text++));
    }

    const std::uint8_t* data() const noexcept { return bytes_.data(); }
    std::size_t size() const noexcept { return bytes_.size(); }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace orv::kit::codecs
