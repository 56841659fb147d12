#include "exchange/layer_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

// Weighs the alphas of a row of RGBA32 pixels by a row of mask values. Each pixel is taken as
// one little-endian word, alpha in its top byte, so that the loop vectorises.
void WeighRowAlpha(std::uint8_t* row, const std::uint16_t* m, std::size_t pixels) {
    static_assert(std::endian::native == std::endian::little);
    for (std::size_t x = 0; x < pixels; ++x) {
        std::uint32_t p;
        std::memcpy(&p, row + x * 4, 4);
        const std::uint32_t a = p >> 24, k = m[x];
        const std::uint32_t weighed = k == 0xFFFF ? a : ((k >> 8) * a) >> 8;
        p = (p & 0x00FFFFFFu) | weighed << 24;
        std::memcpy(row + x * 4, &p, 4);
    }
}

// True when every value of a mask row is fully selected: a copy has nothing to weigh there.
bool FullySelected(const std::uint16_t* m, std::size_t count) {
    std::uint64_t all = ~std::uint64_t{0};
    std::size_t x = 0;
    for (; x + 4 <= count; x += 4) {
        std::uint64_t four;
        std::memcpy(&four, m + x, 8);
        all &= four;
    }
    for (; x < count; ++x) all &= 0xFFFFFFFFFFFF0000u | m[x];
    return all == ~std::uint64_t{0};
}

// The mask row of image row y when copies weigh by the mask, else none.
const std::uint16_t* MaskRow(const EngineState& s, long long y) {
    if (s.mask.MaskActive == 0 || !MaskReady(s)) return nullptr;
    return s.mask.MaskPlane.data() + y * s.ImageWidth;
}

}  // namespace

void WeighAlphaByMask(const EngineState& s, const kit::ImageView& picture, int left, int top) {
    if (MaskRow(s, 0) == nullptr || picture.empty() || picture.bytesPerPixel != 4) return;
    // The part of the picture over the image, in 64 bits so that no corner can overflow.
    const long long x0 = std::max(0LL, -static_cast<long long>(left));
    const long long y0 = std::max(0LL, -static_cast<long long>(top));
    const long long x1 = std::min<long long>(picture.width, static_cast<long long>(s.ImageWidth) - left);
    const long long y1 = std::min<long long>(picture.height, static_cast<long long>(s.ImageHeight) - top);
    for (long long y = y0; y < y1; ++y) {
        WeighRowAlpha(picture.row(static_cast<int>(y)) + x0 * 4, MaskRow(s, y + top) + left + x0,
                      static_cast<std::size_t>(x1 - x0));
    }
}

bool CurrentLayerPicture(EngineState& s, const kit::PixelRect& rect, const kit::ImageView& picture) {
    const LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr || !kit::RectInside(rect, s.ImageWidth, s.ImageHeight) || picture.bytesPerPixel != 4 ||
        picture.width != rect.width() || picture.height != rect.height())
        return false;
    const std::size_t pixels = static_cast<std::size_t>(picture.width);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint16_t* in = ImageRow(s, *slot, rect.top + y) + static_cast<std::size_t>(rect.left) * 4;
        std::uint8_t* out = picture.row(y);
        HighBytes(in, out, pixels * 4);
        const std::uint16_t* m = MaskRow(s, rect.top + y);
        if (m != nullptr && !FullySelected(m + rect.left, pixels)) WeighRowAlpha(out, m + rect.left, pixels);
    }
    return true;
}

bool PasteIntoCurrentLayer(EngineState& s, const kit::ImageView& picture, int x, int y) {
    const LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr || s.ImagePixels() == 0 || picture.empty() || picture.bytesPerPixel != 4) return false;
    const int width = s.ImageWidth;
    const int rows = std::min(slot->Height, s.ImageHeight);
    const int cols = std::min(slot->Width, width);
    // The columns of the image the picture covers, in 64 bits so that no corner can overflow.
    const long long from = std::clamp<long long>(x, 0, width);
    const long long to = std::clamp<long long>(static_cast<long long>(x) + picture.width, 0, width);
    auto row = kit::Buffer<std::uint8_t>::Allocate(static_cast<std::size_t>(width) * 4);
    const kit::ImageView rowView{row.data(), width, 1, 4, static_cast<std::ptrdiff_t>(width) * 4};
    for (int r = 0; r < rows; ++r) {
        const long long pictureRow = static_cast<long long>(r) - y;
        const bool covered = pictureRow >= 0 && pictureRow < picture.height && from < to;
        const std::uint8_t* source = row.data();
        if (covered && from == 0 && to == width) {
            // The whole row is the picture's (x <= 0 here).
            source = picture.row(static_cast<int>(pictureRow)) - static_cast<std::ptrdiff_t>(x) * 4;
        } else {
            // The layer's own high bytes where the picture does not reach, the picture's where it does.
            const std::uint16_t* layer = ImageRow(s, *slot, r);
            if (!covered) {
                HighBytes(layer, row.data(), static_cast<std::size_t>(width) * 4);
            } else {
                HighBytes(layer, row.data(), static_cast<std::size_t>(from) * 4);
                HighBytes(layer + to * 4, row.data() + to * 4, static_cast<std::size_t>(width - to) * 4);
                kit::CopyRect(rowView, x, 0, picture, 0, static_cast<int>(pictureRow), picture.width, 1);
            }
        }
        LoadRGBA32LayerRows(s, source, rowView.rowBytes, s.layers.CurrentLayer, cols, r, 1, 1);
    }
    return true;
}

}  // namespace orv
