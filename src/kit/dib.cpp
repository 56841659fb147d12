// Device-independent bitmaps: the one form the kit writes (32-bit, bottom-up, alpha in the fourth
// byte, as alpha-aware programs read it), and the reading side over the BMP reader's decoder.
#include "kit/dib.h"

#include <cstring>

#include "kit/codecs/codecs.h"

namespace orv::kit {

namespace {

void PutU16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::uint8_t* p, std::uint32_t v) {
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}

// A 32-bit bitmap whose fourth byte is zero everywhere does not use it: the picture is opaque.
// Only the plain 32-bit form can carry such a byte; every other form decodes alpha 255.
std::optional<OwnedImage> WithUnusedAlphaOpaque(std::optional<OwnedImage> image, std::uint8_t opaqueAlpha) {
    if (!image) return image;
    const std::size_t pixels = static_cast<std::size_t>(image->width) * image->height;
    std::uint8_t* p = image->pixels.data();
    bool anyAlpha = false;
    for (std::size_t i = 0; i < pixels && !anyAlpha; ++i) anyAlpha = p[4 * i + 3] != 0;
    if (!anyAlpha)
        for (std::size_t i = 0; i < pixels; ++i) p[4 * i + 3] = opaqueAlpha;
    return image;
}

std::uint32_t GetU32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::optional<std::size_t> DibBytes(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const std::uint64_t bytes = kDibHeaderBytes + std::uint64_t{4} * static_cast<std::uint32_t>(width) * height;
    if (bytes > UINT32_MAX) return std::nullopt;
    return static_cast<std::size_t>(bytes);
}

bool RGBAToDIB(const ImageView& rgba, std::span<std::uint8_t> out) {
    if (rgba.empty() || rgba.bytesPerPixel != 4) return false;
    const auto bytes = DibBytes(rgba.width, rgba.height);
    if (!bytes || out.size() < *bytes) return false;
    std::uint8_t* h = out.data();
    std::memset(h, 0, kDibHeaderBytes);
    PutU32(h, kDibHeaderBytes);
    PutU32(h + 4, static_cast<std::uint32_t>(rgba.width));
    PutU32(h + 8, static_cast<std::uint32_t>(rgba.height));  // positive: bottom-up
    PutU16(h + 12, 1);                                       // planes
    PutU16(h + 14, 32);                                      // bits per pixel, no compression
    PutU32(h + 20, static_cast<std::uint32_t>(*bytes - kDibHeaderBytes));
    PutU32(h + 24, 2835);  // 72 dots per inch, in pixels per metre
    PutU32(h + 28, 2835);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba.width) * 4;
    for (int y = 0; y < rgba.height; ++y) {
        const std::uint8_t* in = rgba.row(y);
        std::uint8_t* o = h + kDibHeaderBytes + rowBytes * static_cast<std::size_t>(rgba.height - 1 - y);
        for (int x = 0; x < rgba.width; ++x, in += 4, o += 4) {
            o[0] = in[2];
            o[1] = in[1];
            o[2] = in[0];
            o[3] = in[3];
        }
    }
    return true;
}

std::vector<std::uint8_t> RGBAToBMPFile(const ImageView& rgba) {
    const auto dibBytes = rgba.empty() ? std::nullopt : DibBytes(rgba.width, rgba.height);
    if (!dibBytes || rgba.bytesPerPixel != 4) return {};
    std::vector<std::uint8_t> file(kBmpFileHeaderBytes + *dibBytes);
    const std::span<std::uint8_t> dib(file.data() + kBmpFileHeaderBytes, *dibBytes);
    const auto header = RGBAToDIB(rgba, dib) ? BmpFileHeaderFor(dib) : std::nullopt;
    if (!header) return {};
    std::memcpy(file.data(), header->data(), header->size());
    return file;
}

bool DIBWidth(std::span<const std::uint8_t> dib, int* width) {
    const auto layout = ReadDIBLayout(dib);
    if (!layout || width == nullptr) return false;
    *width = layout->width;
    return true;
}

bool DIBHeight(std::span<const std::uint8_t> dib, int* height) {
    const auto layout = ReadDIBLayout(dib);
    if (!layout || height == nullptr) return false;
    *height = layout->height;
    return true;
}

std::optional<OwnedImage> DIBToRGBA(std::span<const std::uint8_t> dib, std::uint8_t opaqueAlpha,
                                    const DecodeLimits& limits) {
    return WithUnusedAlphaOpaque(DecodeDIB(dib, {}, limits, true), opaqueAlpha);
}

std::optional<OwnedImage> BMPFileToRGBA(std::span<const std::uint8_t> file, std::uint8_t opaqueAlpha,
                                        const DecodeLimits& limits) {
    if (file.size() < kBmpFileHeaderBytes || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const std::span<const std::uint8_t> dib = file.subspan(kBmpFileHeaderBytes);
    const auto layout = ReadDIBLayout(dib);
    if (!layout) return std::nullopt;
    // The bits where the file header says, unless that points into the headers or past the end:
    // then, as in a DIB, right after the colour table.
    const std::uint64_t bitsAt = GetU32(file.data() + 10);
    std::span<const std::uint8_t> bits;
    if (bitsAt >= kBmpFileHeaderBytes + layout->bitsAt && bitsAt < file.size()) bits = file.subspan(bitsAt);
    return WithUnusedAlphaOpaque(DecodeDIB(dib, bits, limits, true), opaqueAlpha);
}

std::optional<std::array<std::uint8_t, kBmpFileHeaderBytes>> BmpFileHeaderFor(std::span<const std::uint8_t> dib) {
    const auto layout = ReadDIBLayout(dib);
    const std::uint64_t fileBytes = kBmpFileHeaderBytes + static_cast<std::uint64_t>(dib.size());
    if (!layout || layout->bitsAt > dib.size() || fileBytes > UINT32_MAX) return std::nullopt;
    std::array<std::uint8_t, kBmpFileHeaderBytes> h{};
    h[0] = 'B';
    h[1] = 'M';
    PutU32(h.data() + 2, static_cast<std::uint32_t>(fileBytes));
    PutU32(h.data() + 10, static_cast<std::uint32_t>(kBmpFileHeaderBytes + layout->bitsAt));
    return h;
}

}  // namespace orv::kit
