// Device-independent bitmaps as the clipboard, the screen and the scanner carry them: an info
// header, an optional colour table and the pixel bits, without the 14-byte file header of a
// .bmp file. The kit writes one form, 40-byte header, 32 bits per pixel, bottom-up rows,
// bytes B, G, R, A; it reads every form its BMP reader reads (24-bit, 8-bit and smaller
// through a colour table, 16 and 32 bits with or without bit fields, v4 and v5 headers,
// top-down rows).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kit/codecs/codecs.h"
#include "kit/image_file.h"
#include "kit/image_view.h"

namespace orv::kit {

inline constexpr std::size_t kDibHeaderBytes = 40;
inline constexpr std::size_t kBmpFileHeaderBytes = 14;

// Bytes of the DIB that RGBAToDIB writes for a width x height picture, or none when a side is
// not positive or the size does not fit in 32 bits (the header's size field).
std::optional<std::size_t> DibBytes(int width, int height);

// Writes the DIB of an RGBA32 picture into `out`, which must hold DibBytes(width, height) bytes;
// the alpha goes into the fourth byte. False (nothing written) when the picture is empty or
// `out` is too small.
bool RGBAToDIB(const ImageView& rgba, std::span<std::uint8_t> out);

// The whole .bmp file of an RGBA32 picture: the file header, then the DIB RGBAToDIB writes (the
// form image/bmp carries). Empty when RGBAToDIB refuses the picture; throws std::bad_alloc.
std::vector<std::uint8_t> RGBAToBMPFile(const ImageView& rgba);

// The picture size a DIB's header states (the height as a positive count whichever way the rows
// run); false when the header is not one the kit reads or a side is not positive.
bool DIBWidth(std::span<const std::uint8_t> dib, int* width);
bool DIBHeight(std::span<const std::uint8_t> dib, int* height);

// Decodes a DIB into a new RGBA32 picture, or none when it is malformed, truncated or larger
// than the limits (10000 pixels a side unless given). 32-bit pixels without bit fields take their alpha from the fourth
// byte, except when every fourth byte is zero (a bitmap that does not use it), where the
// picture is given `opaqueAlpha`. Throws std::bad_alloc when memory runs out.
std::optional<OwnedImage> DIBToRGBA(std::span<const std::uint8_t> dib, std::uint8_t opaqueAlpha = 255,
                                    const DecodeLimits& limits = {});

// The same for a whole .bmp file (its 14-byte file header, then a DIB), as image/bmp carries
// it; the bits lie where the file header says. None when the file header is missing.
std::optional<OwnedImage> BMPFileToRGBA(std::span<const std::uint8_t> file, std::uint8_t opaqueAlpha = 255,
                                        const DecodeLimits& limits = {});

// The 14-byte file header that turns a DIB of `dibBytes` bytes into a .bmp file (the form
// image/bmp carries); the bits are taken to follow the header and its colour table directly.
// None when the DIB's header cannot be read or the file would exceed 32 bits.
std::optional<std::array<std::uint8_t, kBmpFileHeaderBytes>> BmpFileHeaderFor(std::span<const std::uint8_t> dib);

}  // namespace orv::kit
