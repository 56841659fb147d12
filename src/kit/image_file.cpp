/*
 * Turns the bytes of a picture file into pixels by way of one table, which gives each kind its
 * name, its decoder and, where there is one, its resolution reader. A path is first checked for a
 * known kind, then loaded whole by ReadFileBytes, and DecodeImageToRGBA guesses the kind again
 * from the loaded bytes before it calls the decoder. The RGB variant runs the same path and drops
 * the alpha at the end. Failures travel up as an empty optional.
 */
#include "kit/image_file.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "kit/image_read.h"
#include "kit/metafile.h"

namespace orv::kit {

namespace {

using Decoder = std::optional<OwnedImage> (*)(Bytes, const DecodeLimits&);
using ResolutionReader = std::optional<ResolutionRecord> (*)(Bytes);

// A null resolution marks a kind without a resolution reader, and ReadResolution tests for it
// before the call.
struct Codec {
    FileType type;
    std::string_view name;
    Decoder decode;
    ResolutionReader resolution;
};

// Fits the metafile renderer to the Decoder signature: a wanted size of 0 by 0 selects the
// metafile's own size, and 0xFFFFFF is a white background.
std::optional<OwnedImage> DecodeWMFOwnSize(Bytes file, const DecodeLimits& limits) {
    return RenderMetafileToRGBA(file, 0, 0, 0xFFFFFF, limits);
}

// The one table of the kinds the kit reads: lookup by kind, dispatch and names.
constexpr std::array<Codec, 10> kCodecs{{
    {FileType::BMP, "BMP", DecodeBMP, ReadBMPResolution},
    {FileType::GIF, "GIF", DecodeGIF, nullptr},
    {FileType::JPEG, "JPEG", DecodeJPEG, ReadJPEGResolution},
    {FileType::PNG, "PNG", DecodePNG, ReadPNGResolution},
    {FileType::PCX, "PCX", DecodePCX, nullptr},
    {FileType::TIFF, "TIFF", DecodeTIFF, ReadTIFFResolution},
    {FileType::WMF, "WMF", DecodeWMFOwnSize, nullptr},
    {FileType::EMF, "EMF", DecodeWMFOwnSize, nullptr},
    {FileType::PSD, "PSD", DecodePSD, ReadPSDResolution},
    {FileType::TGA, "TGA", DecodeTGA, nullptr},
}};

// Null for a kind with no row in the table, so callers test the result before using it.
const Codec* FindCodec(FileType type) {
    for (const Codec& c : kCodecs)
        if (c.type == type) return &c;
    return nullptr;
}

struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};

}  // namespace

std::string_view FileTypeName(FileType type) noexcept {
    const Codec* c = FindCodec(type);
    return c != nullptr ? c->name : std::string_view("unknown");
}

OwnedImage NewRGBAImage(int width, int height) {
    OwnedImage image;
    image.width = width;
    image.height = height;
    image.bytesPerPixel = 4;
    image.pixels = Buffer<std::uint8_t>::Allocate(ElementCount(width, height, 4));
    return image;
}

std::optional<Buffer<std::uint8_t>> ReadFileBytes(const char* path, std::size_t maxBytes) {
    if (path == nullptr) return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path, "rb"));
    if (!f) return std::nullopt;
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(f.get());
    // ftell reports failure as -1, which is caught before the cast to unsigned. A file of exactly
    // maxBytes is still accepted. Without the seek back to the start, fread would begin at the end
    // of the file.
    if (size < 0 || static_cast<unsigned long>(size) > maxBytes || std::fseek(f.get(), 0, SEEK_SET) != 0)
        return std::nullopt;
    auto bytes = Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(size));
    // An empty file gives an empty buffer rather than none, while a short read counts as a
    // failure.
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

std::optional<OwnedImage> DecodeImageToRGBA(Bytes file, const DecodeLimits& limits) {
    const Codec* c = FindCodec(GuessFileType(file));
    if (c == nullptr) return std::nullopt;
    return c->decode(file, limits);
}

std::optional<OwnedImage> ReadImageToRGBA(const char* path) {
    // A file of no kind we read is not loaded at all.
    if (FindCodec(GuessFileTypeOfFile(path)) == nullptr) return std::nullopt;
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return DecodeImageToRGBA(Bytes(bytes->data(), bytes->size()));
}

// The source must be packed with 4 bytes a pixel, since its own bytesPerPixel is not looked at.
OwnedImage DropAlpha(const OwnedImage& rgba) {
    OwnedImage rgb;
    rgb.width = rgba.width;
    rgb.height = rgba.height;
    rgb.bytesPerPixel = 3;
    const std::size_t pixels = ElementCount(rgba.width, rgba.height);
    rgb.pixels = Buffer<std::uint8_t>::Allocate(ElementCount(pixels, 3));
    const std::uint8_t* in = rgba.pixels.data();
    std::uint8_t* out = rgb.pixels.data();
    // The two pointers advance at different rates: pixel 2 is read from bytes 8 to 10 and written
    // to bytes 6 to 8.
    for (std::size_t i = 0; i < pixels; ++i, in += 4, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
    return rgb;
}

std::optional<OwnedImage> ReadImageToRGB(const char* path) {
    auto rgba = ReadImageToRGBA(path);
    if (!rgba) return std::nullopt;
    return DropAlpha(*rgba);
}

// The kind is taken from the caller and is not checked against the bytes here.
std::optional<ResolutionRecord> ReadResolution(FileType type, Bytes file) {
    const Codec* c = FindCodec(type);
    if (c == nullptr || c->resolution == nullptr) return std::nullopt;
    return c->resolution(file);
}

}  // namespace orv::kit
