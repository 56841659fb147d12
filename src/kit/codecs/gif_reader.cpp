// GIF reader: GIF87a and GIF89a, the first frame only, placed on the logical screen (pixels
// outside the frame are transparent black), interlaced or not, with the local or global colour
// table and the transparent index of the graphic control block that precedes the frame (its pixels
// keep the table colour with alpha 0). Later
// frames are not decoded. LZW decoding is giflib's.
#include <gif_lib.h>

#include <cstring>

#include "kit/codecs/codecs.h"

namespace orv::kit {

namespace {

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* in = static_cast<MemoryInput*>(gif->UserData);
    if (length < 0) return 0;
    return static_cast<int>(in->Take(out, static_cast<std::size_t>(length)));
}

struct GifCloser {
    void operator()(GifFileType* gif) const noexcept {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

}  // namespace

std::optional<OwnedImage> DecodeGIF(Bytes file, const DecodeLimits& limits) {
    if (file.size() < 13 || std::memcmp(file.data(), "GIF", 3) != 0) return std::nullopt;
    MemoryInput input{file};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, ReadFromMemory, &error));
    if (!gif) return std::nullopt;
    const int screenW = gif->SWidth, screenH = gif->SHeight;
    if (screenW <= 0 || screenH <= 0 || screenW > limits.maxSide || screenH > limits.maxSide) return std::nullopt;

    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return std::nullopt;
        if (record == TERMINATE_RECORD_TYPE) return std::nullopt;  // no frame at all
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return std::nullopt;
            bool first = true;
            while (block != nullptr) {
                if (first && code == GRAPHICS_EXT_FUNC_CODE && block[0] >= 4)
                    transparent = (block[1] & 1) != 0 ? block[4] : -1;
                first = false;
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return std::nullopt;
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return std::nullopt;
        const GifImageDesc& d = gif->Image;
        if (d.Width <= 0 || d.Height <= 0 || d.Width > limits.maxSide || d.Height > limits.maxSide) return std::nullopt;
        const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;

        // Indices past the table (or with no table) are black.
        std::uint8_t palette[256][4] = {};
        for (int i = 0; i < 256; ++i) palette[i][3] = 255;
        if (map != nullptr)
            for (int i = 0; i < map->ColorCount && i < 256; ++i) {
                palette[i][0] = map->Colors[i].Red;
                palette[i][1] = map->Colors[i].Green;
                palette[i][2] = map->Colors[i].Blue;
            }
        if (transparent >= 0) palette[transparent][3] = 0;  // keeps its colour, as other readers do

        OwnedImage image = NewRGBAImage(screenW, screenH);
        auto line = Buffer<GifPixelType>::Allocate(static_cast<std::size_t>(d.Width));
        // Interlaced frames store rows in four passes.
        static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = d.Interlace ? kStart[pass] : 0, step = d.Interlace ? kStep[pass] : 1;
            for (int row = start; row < d.Height; row += step) {
                if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR) return std::nullopt;
                const long y = static_cast<long>(d.Top) + row;
                if (y < 0 || y >= screenH) continue;
                std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * screenW * 4;
                for (int x = 0; x < d.Width; ++x) {
                    const long sx = static_cast<long>(d.Left) + x;
                    if (sx >= 0 && sx < screenW) std::memcpy(out + 4 * sx, palette[line[x]], 4);
                }
            }
        }
        return image;
    }
}

}  // namespace orv::kit
