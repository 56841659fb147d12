#include "exchange/layer_picture.h"

#include <algorithm>

#include "kit/block_copy.h"
#include "kit/buffer.h"
#include "layers/layer_table.h"
#include "layers/pixel_rows.h"
#include "layers/transfer.h"
#include "mask/mask_ops.h"

namespace orv {

namespace {

// Row y of the image area of a plane, at the image's row length.
const std::uint16_t* ImageRow(const EngineState& s, const LayerSlot& slot, int y) {
    return slot.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.RowLength);
}

}  // namespace

void WeighAlphaByMask(const EngineState& s, const kit::ImageView& picture, int left, int top) {
    if (s.mask.MaskActive == 0 || !MaskReady(s) || picture.empty() || picture.bytesPerPixel != 4) return;
    // The part of the picture over the image, in 64 bits so that no corner can overflow.
    const long long x0 = std::max(0LL, -static_cast<long long>(left));
    const long long y0 = std::max(0LL, -static_cast<long long>(top));
    const long long x1 = std::min<long long>(picture.width, static_cast<long long>(s.ImageWidth) - left);
    const long long y1 = std::min<long long>(picture.height, static_cast<long long>(s.ImageHeight) - top);
    for (long long y = y0; y < y1; ++y) {
        const std::uint16_t* m = s.mask.MaskPlane.data() + (y + top) * s.ImageWidth;
        std::uint8_t* p = picture.row(static_cast<int>(y));
        for (long long x = x0; x < x1; ++x)
            if (m[x + left] != 0xFFFF) p[x * 4 + 3] = MaskedAlpha(m[x + left], p[x * 4 + 3]);
    }
}

std::optional<kit::OwnedImage> CurrentLayerPicture(EngineState& s, const kit::PixelRect& rect) {
    const LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr || !kit::RectInside(rect, s.ImageWidth, s.ImageHeight)) return std::nullopt;
    kit::OwnedImage picture;
    picture.width = rect.width();
    picture.height = rect.height();
    picture.pixels = kit::Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(picture.width) * picture.height * 4);
    const kit::ImageView view = picture.view();
    for (int y = 0; y < picture.height; ++y)
        HighBytes(ImageRow(s, *slot, rect.top + y) + static_cast<std::size_t>(rect.left) * 4, view.row(y),
                  static_cast<std::size_t>(picture.width) * 4);
    WeighAlphaByMask(s, view, rect.left, rect.top);
    return picture;
}

bool PasteIntoCurrentLayer(EngineState& s, const kit::ImageView& picture, int x, int y) {
    const LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr || s.ImagePixels() == 0 || picture.empty() || picture.bytesPerPixel != 4) return false;
    const int width = s.ImageWidth;
    const int rows = std::min(slot->Height, s.ImageHeight);
    const int cols = std::min(slot->Width, width);
    auto row = kit::Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(width) * 4);
    const kit::ImageView rowView{row.data(), width, 1, 4, static_cast<std::ptrdiff_t>(width) * 4};
    for (int r = 0; r < rows; ++r) {
        HighBytes(ImageRow(s, *slot, r), row.data(), static_cast<std::size_t>(width) * 4);
        const long long pictureRow = static_cast<long long>(r) - y;
        if (pictureRow >= 0 && pictureRow < picture.height)
            kit::CopyRect(rowView, x, 0, picture, 0, static_cast<int>(pictureRow), picture.width, 1);
        LoadRGBA32LayerRows(s, row.data(), rowView.rowBytes, s.layers.CurrentLayer, cols, r, 1, 1);
    }
    return true;
}

}  // namespace orv
