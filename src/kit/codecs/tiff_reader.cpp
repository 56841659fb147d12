// TIFF reader: the first image of the file, in strips or tiles, with every compression libtiff
// decodes (none, PackBits, LZW, Deflate, JPEG, CCITT fax, ...). Grey and RGB with 8 or 16 bits a
// sample, with or without an alpha (extra) sample, interleaved or in separate planes, are read exactly (16 bits keep
// the high byte; premultiplied alpha is divided out). Everything else libtiff's RGBA interface
// knows (palette, 1, 2 and 4 bits, YCbCr, CMYK, CIE Lab, other orientations)
// goes through that interface. Floating-point samples are refused. Also the resolution tags.
#include <tiffio.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "kit/codecs/codecs.h"

namespace orv::kit {

namespace {

struct MemoryFile {
    const std::uint8_t* data;
    std::size_t size;
    std::uint64_t at;  // may lie past the end after a seek; reads there give nothing
};

tsize_t Read(thandle_t h, tdata_t out, tsize_t n) {
    auto* f = static_cast<MemoryFile*>(h);
    if (n <= 0 || f->at >= f->size) return 0;
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(n), f->size - static_cast<std::size_t>(f->at));
    std::memcpy(out, f->data + f->at, count);
    f->at += count;
    return static_cast<tsize_t>(count);
}
tsize_t Write(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t Seek(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    // Relative seeks pass negative offsets as their two's complement.
    const std::uint64_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->size : 0;
    const std::uint64_t target = base + offset;
    const bool backwards = whence != SEEK_SET && offset >= (std::uint64_t{1} << 63);
    if ((backwards && target > base) || (!backwards && target < base) || target > (std::uint64_t{1} << 62))
        return static_cast<toff_t>(-1);
    f->at = target;
    return target;
}
int Close(thandle_t) { return 0; }
toff_t Size(thandle_t h) { return static_cast<MemoryFile*>(h)->size; }
int Map(thandle_t, tdata_t*, toff_t*) { return 0; }
void Unmap(thandle_t, tdata_t, toff_t) {}
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* t) const noexcept { TIFFClose(t); }
};

std::unique_ptr<TIFF, TiffCloser> Open(Bytes file, MemoryFile* memory, int maxSide) {
    *memory = {file.data(), file.size(), 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) return nullptr;
    // No single block of libtiff's may exceed what the largest accepted picture needs.
    const tmsize_t side = std::max(maxSide, 1);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, (tmsize_t{64} << 20) + side * side * 8);
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    TIFF* t = TIFFClientOpenExt("memory", "rm", memory, Read, Write, Seek, Close, Size, Map, Unmap, options);
    TIFFOpenOptionsFree(options);
    return std::unique_ptr<TIFF, TiffCloser>(t);
}

struct Layout {
    std::uint32_t width = 0, height = 0;
    std::uint16_t bits = 0, samples = 0, photometric = 0, planar = 0, format = 0, orientation = 0;
    bool alpha = false, premultiplied = false;
};

// Grey or RGB, 8 or 16 bits, top-left: the layouts read sample by sample.
bool IsDirect(const Layout& l) {
    const bool grey = l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE;
    const int colour = grey ? 1 : l.photometric == PHOTOMETRIC_RGB ? 3 : 0;
    return colour != 0 && (l.bits == 8 || l.bits == 16) &&
        (l.planar == PLANARCONFIG_CONTIG || l.planar == PLANARCONFIG_SEPARATE) && l.format == SAMPLEFORMAT_UINT &&
        l.orientation == ORIENTATION_TOPLEFT && l.samples >= colour && l.samples <= colour + 4;
}

// One row of samples (`rowSamples` of them, 8 or 16 bits) to RGBA.
void ConvertRow(const Layout& l, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
    const bool grey = l.photometric != PHOTOMETRIC_RGB;
    const bool invert = l.photometric == PHOTOMETRIC_MINISWHITE;
    const int colour = grey ? 1 : 3;
    const int step = l.bits / 8;
    auto sample = [&](std::uint32_t x, int s) -> std::uint8_t {
        const std::uint8_t* p = in + (static_cast<std::size_t>(x) * l.samples + s) * step;
        // 16-bit samples arrive in the machine's order; the high byte is the value we keep.
        if (step == 1) return p[0];
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return static_cast<std::uint8_t>(v >> 8);
    };
    for (std::uint32_t x = 0; x < count; ++x, out += 4) {
        for (int c = 0; c < 3; ++c) {
            std::uint8_t v = sample(x, grey ? 0 : c);
            out[c] = invert ? static_cast<std::uint8_t>(255 - v) : v;
        }
        out[3] = l.alpha ? sample(x, colour) : 255;
        if (l.alpha && l.premultiplied && out[3] != 0 && out[3] != 255) {
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(std::min(255u, (out[c] * 255u + out[3] / 2u) / out[3]));
        }
    }
}

// Reads the block (strip or tile) at (x0, y0) of bw x bh pixels, every plane of it, into
// `block` with the samples interleaved.
bool ReadBlock(TIFF* t, const Layout& l, std::uint32_t x0, std::uint32_t y0, std::uint32_t bw, std::uint32_t bh,
               Buffer<std::uint8_t>& plane, Buffer<std::uint8_t>& block) {
    const bool separate = l.planar == PLANARCONFIG_SEPARATE;
    const std::size_t step = l.bits / 8, perPlane = separate ? 1 : l.samples;
    const std::size_t planeBytes = static_cast<std::size_t>(bw) * bh * perPlane * step;
    const bool tiled = TIFFIsTiled(t) != 0;
    for (std::uint16_t s = 0; s < (separate ? l.samples : 1); ++s) {
        std::uint8_t* into = separate ? plane.data() : block.data();
        const tmsize_t got = tiled
            ? TIFFReadTile(t, into, x0, y0, 0, s)
            : TIFFReadEncodedStrip(t, TIFFComputeStrip(t, y0, s), into, static_cast<tmsize_t>(planeBytes));
        if (got < static_cast<tmsize_t>(planeBytes)) return false;
        if (!separate) break;
        for (std::size_t i = 0; i < static_cast<std::size_t>(bw) * bh; ++i)
            std::memcpy(block.data() + (i * l.samples + s) * step, plane.data() + i * step, step);
    }
    return true;
}

// Tiles are whole and may reach past the picture (their sides are multiples of 16), but a
// tile side beyond both the picture's side rounded up to 16 and kMaxTileSide is hostile: the
// block is allocated before any data is read, so a file of a few hundred bytes could
// otherwise ask for gigabytes. Strips are never wider than the picture nor taller than it.
constexpr std::uint32_t kMaxTileSide = 2048;

bool BlockSideFits(std::uint32_t blockSide, std::uint32_t pictureSide) {
    const std::uint64_t wholeTiles = (static_cast<std::uint64_t>(pictureSide) + 15) / 16 * 16;
    return blockSide <= std::max<std::uint64_t>(wholeTiles, kMaxTileSide);
}

bool ReadDirect(TIFF* t, const Layout& l, OwnedImage& image) {
    const std::size_t step = l.bits / 8;
    std::uint32_t bw = l.width, bh = 0;
    if (TIFFIsTiled(t)) {
        TIFFGetField(t, TIFFTAG_TILEWIDTH, &bw);
        TIFFGetField(t, TIFFTAG_TILELENGTH, &bh);
    } else if (!TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &bh)) {
        return false;
    }
    if (!TIFFIsTiled(t)) bh = std::min(bh, l.height);
    if (bw == 0 || bh == 0 || !BlockSideFits(bw, l.width) || !BlockSideFits(bh, l.height)) return false;
    const std::size_t blockPixels = ElementCount(bw, bh);
    // A tile or strip as libtiff sizes it must hold the block we ask for.
    const tmsize_t stored = TIFFIsTiled(t) ? TIFFTileSize(t) : TIFFStripSize(t);
    const std::size_t perPlane = l.planar == PLANARCONFIG_SEPARATE ? 1 : l.samples;
    if (stored <= 0 || static_cast<std::size_t>(stored) < ElementCount(blockPixels, perPlane, step)) return false;
    auto block = Buffer<std::uint8_t>::Allocate(
        std::max<std::size_t>(ElementCount(blockPixels, l.samples, step), static_cast<std::size_t>(stored)));
    Buffer<std::uint8_t> plane;
    if (l.planar == PLANARCONFIG_SEPARATE) plane = Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(stored));
    const std::size_t blockRow = static_cast<std::size_t>(bw) * l.samples * step;
    for (std::uint32_t y0 = 0; y0 < l.height; y0 += bh)
        for (std::uint32_t x0 = 0; x0 < l.width; x0 += bw) {
            // The last strip may be short; tiles are always whole.
            const std::uint32_t rows = TIFFIsTiled(t) ? bh : std::min(bh, l.height - y0);
            if (!ReadBlock(t, l, x0, y0, bw, rows, plane, block)) return false;
            const std::uint32_t w = std::min(bw, l.width - x0), h = std::min(rows, l.height - y0);
            for (std::uint32_t y = 0; y < h; ++y)
                ConvertRow(l, block.data() + y * blockRow,
                           image.pixels.data() + ((static_cast<std::size_t>(y0) + y) * l.width + x0) * 4, w);
        }
    return true;
}

}  // namespace

std::optional<OwnedImage> DecodeTIFF(Bytes file, const DecodeLimits& limits) {
    MemoryFile memory{nullptr, 0, 0};
    auto t = Open(file, &memory, limits.maxSide);
    if (!t) return std::nullopt;
    Layout l;
    TIFFGetField(t.get(), TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(t.get(), TIFFTAG_IMAGELENGTH, &l.height);
    if (l.width == 0 || l.height == 0 || l.width > static_cast<std::uint32_t>(limits.maxSide) ||
        l.height > static_cast<std::uint32_t>(limits.maxSide))
        return std::nullopt;
    TIFFGetFieldDefaulted(t.get(), TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(t.get(), TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    TIFFGetFieldDefaulted(t.get(), TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(t.get(), TIFFTAG_SAMPLEFORMAT, &l.format);
    TIFFGetFieldDefaulted(t.get(), TIFFTAG_ORIENTATION, &l.orientation);
    if (!TIFFGetField(t.get(), TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    if (l.format == SAMPLEFORMAT_IEEEFP || l.format == SAMPLEFORMAT_COMPLEXIEEEFP) return std::nullopt;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    if (TIFFGetField(t.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 && extra != nullptr) {
        l.alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
        l.premultiplied = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    const int colour = l.photometric == PHOTOMETRIC_RGB ? 3 : 1;

    OwnedImage image = NewRGBAImage(static_cast<int>(l.width), static_cast<int>(l.height));
    if (IsDirect(l) && l.samples >= colour + (l.alpha ? 1 : 0)) {
        if (!ReadDirect(t.get(), l, image)) return std::nullopt;
        return image;
    }
    char message[1024] = {};
    if (!TIFFRGBAImageOK(t.get(), message)) return std::nullopt;
    // The interface's raster is packed A B G R from the high byte down, which is R, G, B, A in
    // memory on a little-endian machine.
    static_assert(std::endian::native == std::endian::little);
    if (!TIFFReadRGBAImageOriented(t.get(), l.width, l.height, reinterpret_cast<std::uint32_t*>(image.pixels.data()),
                                   ORIENTATION_TOPLEFT, 0))
        return std::nullopt;
    if (l.alpha && !l.premultiplied) {
        // The interface premultiplies unassociated alpha; divide it out again.
        std::uint8_t* p = image.pixels.data();
        for (std::size_t i = 0; i < image.pixels.size(); i += 4)
            if (p[i + 3] != 0 && p[i + 3] != 255)
                for (int c = 0; c < 3; ++c)
                    p[i + c] = static_cast<std::uint8_t>(std::min(255u, (p[i + c] * 255u + p[i + 3] / 2u) / p[i + 3]));
    }
    return image;
}

std::optional<ResolutionRecord> ReadTIFFResolution(Bytes file) {
    MemoryFile memory{nullptr, 0, 0};
    auto t = Open(file, &memory, DecodeLimits{}.maxSide);
    if (!t) return std::nullopt;
    float x = 0, y = 0;
    std::uint16_t unit = RESUNIT_INCH;
    ResolutionRecord record;
    TIFFGetFieldDefaulted(t.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    record.unit = unit;
    // Whole numbers of the rational values; out-of-range values become 0 (no resolution).
    auto whole = [](float v) -> std::uint32_t {
        return std::isfinite(v) && v >= 0.0f && v < 4294967040.0f ? static_cast<std::uint32_t>(v) : 0u;
    };
    if (TIFFGetField(t.get(), TIFFTAG_XRESOLUTION, &x)) record.resolution = whole(x);
    if (TIFFGetField(t.get(), TIFFTAG_YRESOLUTION, &y)) record.second = whole(y);
    return record;
}

}  // namespace orv::kit
