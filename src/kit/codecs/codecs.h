// The kit's picture decoders, one file each under codecs/. Every decoder takes the whole file in
// memory and gives an RGBA32 picture (bytes R, G, B, A, top row first, packed rows), or none
// when the bytes are not a picture it can read: truncated, corrupt, of a variant it does not
// read, or larger than the limits. A refusal never crashes, leaks or reads outside the span.
// When memory runs out a decoder (and every reader above it) throws std::bad_alloc, so that
// the caller can tell that from a bad file.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "kit/image_file.h"

namespace orv::kit {

// The largest picture a decoder accepts. Decoders check the header against these before they
// allocate, and also refuse a header whose picture cannot come out of a file this small.
struct DecodeLimits {
    int maxSide = 10000;
};

// Resolution as a file states it: `resolution` in the unit that `unit` names (the unit codes
// are per format, see each Read...Resolution), `second` the vertical value where there is one.
struct ResolutionRecord {
    std::uint32_t resolution = 0;
    std::uint32_t second = 0;
    std::int32_t unit = 0;
};

using Bytes = std::span<const std::uint8_t>;

// A file in memory, read from the front by a codec library's read callback.
struct MemoryInput {
    Bytes file;
    std::size_t at = 0;

    std::size_t Remaining() const noexcept { return file.size() - at; }
    // Copies up to `length` bytes out and returns how many there were.
    std::size_t Take(std::uint8_t* out, std::size_t length) noexcept {
        const std::size_t n = length < Remaining() ? length : Remaining();
        if (n != 0) std::memcpy(out, file.data() + at, n);
        at += n;
        return n;
    }
};

std::optional<OwnedImage> DecodeBMP(Bytes file, const DecodeLimits& limits);
std::optional<OwnedImage> DecodeJPEG(Bytes file, const DecodeLimits& limits);
std::optional<OwnedImage> DecodePNG(Bytes file, const DecodeLimits& limits);
std::optional<OwnedImage> DecodeTIFF(Bytes file, const DecodeLimits& limits);
std::optional<OwnedImage> DecodeGIF(Bytes file, const DecodeLimits& limits);
std::optional<OwnedImage> DecodePCX(Bytes file, const DecodeLimits& limits);
std::optional<OwnedImage> DecodePSD(Bytes file, const DecodeLimits& limits);
std::optional<OwnedImage> DecodeTGA(Bytes file, const DecodeLimits& limits);

// A device-independent bitmap without its file header (an info header, the colour table and
// the pixel bits), as metafiles and the clipboard carry it. `bits` empty means the bits follow
// the colour table inside `info`. With `alphaInFourthByte`, 32-bit pixels without bit fields
// take their alpha from the fourth byte (as alpha-blended bitmaps store it) instead of 255.
std::optional<OwnedImage> DecodeDIB(Bytes info, Bytes bits, const DecodeLimits& limits, bool alphaInFourthByte = false);

// What a headerless bitmap's header states: the picture's size (the height positive, topDown
// when the rows run down) and the offset of its bits, after the header, masks and colour table.
// None when the header is not one DecodeDIB reads or a side is not positive.
struct DIBLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    std::size_t bitsAt = 0;
};
std::optional<DIBLayout> ReadDIBLayout(Bytes info);

// BMP: pixels per metre, unit 2.
std::optional<ResolutionRecord> ReadBMPResolution(Bytes file);
// JPEG: the JFIF density and its unit (1 dots per inch, 2 dots per centimetre, 0 none).
std::optional<ResolutionRecord> ReadJPEGResolution(Bytes file);
// PNG: the physical pixel size (unit 1 pixels per metre, 0 unknown).
std::optional<ResolutionRecord> ReadPNGResolution(Bytes file);
// TIFF: the resolution tags, truncated to whole numbers (unit 1 none, 2 inch, 3 centimetre).
std::optional<ResolutionRecord> ReadTIFFResolution(Bytes file);
// PSD: the stored resolution is always in pixels per inch (its unit field only says how to
// show it), so the record gives it with unit 2, as TIFF names inches.
std::optional<ResolutionRecord> ReadPSDResolution(Bytes file);

// True when `rowBytes * height` bytes can come out of `available` bytes at a compression ratio
// of at most `maxRatio` to one; the quick refusal of files too short for the picture they claim.
constexpr bool CanHold(std::uint64_t available, std::uint64_t maxRatio, std::uint64_t needed) noexcept {
    return available >= (needed + maxRatio - 1) / maxRatio;
}

// An RGBA32 picture of the given size, every byte 0; throws std::bad_alloc.
OwnedImage NewRGBAImage(int width, int height);

}  // namespace orv::kit
