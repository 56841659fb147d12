// TIFF writer over libtiff: one image, 8 bits a sample, contiguous RGB or RGBA samples (the
// alpha marked unassociated), LZW with the horizontal predictor, strips of about 8 KiB, and
// the resolution tags when given. libtiff writes through our open file, and its messages
// are kept off the process's error stream.
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/codecs/writer_common.h"
#include "kit/image_write.h"

namespace orv::kit {
namespace {

std::FILE* Stream(thandle_t handle) { return static_cast<std::FILE*>(handle); }

tmsize_t ReadBytes(thandle_t handle, void* data, tmsize_t size) {
    return static_cast<tmsize_t>(std::fread(data, 1, static_cast<std::size_t>(size), Stream(handle)));
}
tmsize_t WriteBytes(thandle_t handle, void* data, tmsize_t size) {
    return static_cast<tmsize_t>(std::fwrite(data, 1, static_cast<std::size_t>(size), Stream(handle)));
}
toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    if (fseeko(Stream(handle), static_cast<off_t>(offset), whence) != 0) return static_cast<toff_t>(-1);
    return static_cast<toff_t>(ftello(Stream(handle)));
}
int Close(thandle_t) { return 0; }  // the file belongs to the FileDest
toff_t Size(thandle_t handle) {
    std::FILE* file = Stream(handle);
    const off_t here = ftello(file);
    fseeko(file, 0, SEEK_END);
    const off_t end = ftello(file);
    fseeko(file, here, SEEK_SET);
    return static_cast<toff_t>(end);
}
int NoMap(thandle_t, void**, toff_t*) { return 0; }
void NoUnmap(thandle_t, void*, toff_t) {}
int Silent(TIFF*, void*, const char*, const char*, va_list) { return 1; }

bool EncodeTiff(TIFF* tiff, const ImageView& image, const Resolution* resolution, std::vector<std::uint8_t>& line) {
    const auto channels = static_cast<std::uint16_t>(image.bytesPerPixel);
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width)) &&
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height)) &&
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels) &&
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (ok && channels == 4) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        ok = TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (ok && resolution != nullptr) {
        ok = TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<double>(resolution->horizontal)) &&
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<double>(resolution->vertical)) &&
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, static_cast<std::uint16_t>(resolution->unit));
    }
    for (int y = 0; ok && y < image.height; ++y) {
        std::memcpy(line.data(), image.row(y), line.size());
        ok = TIFFWriteScanline(tiff, line.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    return ok && TIFFWriteDirectory(tiff) == 1;
}

}  // namespace

bool WriteTIFF(FileDest& dest, const ImageView& image, const Resolution* resolution) {
    if (!dest.isOpen() || !codecs::WritablePicture(image, {3, 4}, 0x7FFFFFFF)) return false;
    if (resolution != nullptr && (resolution->unit < 1 || resolution->unit > 3)) return false;
    // The predictor works in place, so each row goes through a copy; made before libtiff's
    // state exists.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(image.width) *
                                   static_cast<std::size_t>(image.bytesPerPixel));
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options, Silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Silent, nullptr);
    // "w8" would be BigTIFF; plain TIFF holds up to 4 GiB, more than any picture we keep.
    TIFF* tiff = TIFFClientOpenExt("picture", "w", dest.stream(), ReadBytes, WriteBytes, Seek, Close, Size, NoMap,
                                   NoUnmap, options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) return false;
    const bool ok = EncodeTiff(tiff, image, resolution, line);
    TIFFClose(tiff);
    return ok;
}

}  // namespace orv::kit
