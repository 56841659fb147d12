// GIF writer over giflib: GIF89a, one image of the whole screen, a global colour table of
// the smallest power of two that holds the palette, and a graphic control extension when an
// entry is transparent.
#include <gif_lib.h>

#include <cstdio>
#include <vector>

#include "kit/codecs/writer_common.h"
#include "kit/image_write.h"

namespace orv::kit {
namespace {

int WriteBytes(GifFileType* gif, const GifByteType* data, int size) {
    return static_cast<int>(
        std::fwrite(data, 1, static_cast<std::size_t>(size), static_cast<std::FILE*>(gif->UserData)));
}

bool EncodeGif(GifFileType* gif, const ImageView& indices, const Palette& palette, int transparentIndex,
               std::vector<GifPixelType>& line) {
    EGifSetGifVersion(gif, true);
    GifColorType colours[256] = {};
    for (int i = 0; i < palette.count; ++i) colours[i] = {palette.rgb[i][0], palette.rgb[i][1], palette.rgb[i][2]};
    const int bits = GifBitSize(palette.count);
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours);
    if (map == nullptr) return false;
    const bool screen = EGifPutScreenDesc(gif, indices.width, indices.height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);  // the screen keeps a copy of its own
    if (!screen) return false;
    if (transparentIndex >= 0) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparentIndex};
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK) return false;
    }
    if (EGifPutImageDesc(gif, 0, 0, indices.width, indices.height, false, nullptr) != GIF_OK) return false;
    for (int y = 0; y < indices.height; ++y) {
        const std::uint8_t* source = indices.row(y);
        for (int x = 0; x < indices.width; ++x) {
            if (source[x] >= palette.count) return false;
            line[x] = source[x];
        }
        if (EGifPutLine(gif, line.data(), indices.width) != GIF_OK) return false;
    }
    return true;
}

}  // namespace

bool WriteGIF(FileDest& dest, const ImageView& indices, const Palette& palette, int transparentIndex) {
    if (!dest.isOpen() || !codecs::WritablePicture(indices, {1}, 0xFFFF) || palette.count < 1 || palette.count > 256 ||
        transparentIndex < -1 || transparentIndex >= palette.count)
        return false;
    // giflib masks each line in place, so it gets a copy; made before giflib's state exists.
    std::vector<GifPixelType> line(static_cast<std::size_t>(indices.width));
    int error = 0;
    GifFileType* gif = EGifOpen(dest.stream(), WriteBytes, &error);
    if (gif == nullptr) return false;
    const bool encoded = EncodeGif(gif, indices, palette, transparentIndex, line);
    // Closing writes the trailer and frees giflib's state either way.
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    return encoded && closed;
}

}  // namespace orv::kit
