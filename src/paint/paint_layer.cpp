/*
 * Keeps one extra 16-bit RGBA plane in s.PaintLayer, apart from the slots that SlotOrNone looks
 * up. Creating allocates the plane at image size and stores the options; merging composites it
 * into a slot and then clears it, so the same plane serves the next strokes. Deleting drops the
 * pixels but leaves the options.
 */
#include "paint/paint_layer.h"

#include <cstring>
#include <new>

#include "kit/blur.h"
#include "layers/blend_kinds.h"
#include "layers/composite.h"
#include "layers/layer_table.h"

namespace orv {

int CreatePaintLayer(EngineState& s, int opacityPercent, const char* name) {
    LayerSlot& p = s.PaintLayer;
    // A plane that already exists keeps its pixels and size, so a second call changes just the
    // options.
    if (!p.HasPlane() && s.ImageExists) {
        try {
            p.Pixels = kit::Buffer<std::uint16_t>::Allocate(s.ImagePixels() * 4);
            p.Width = s.ImageWidth;
            p.Height = s.ImageHeight;
            p.RowLength = s.ImageWidth * 4;
            // Has to follow the size fields, because the clear reads Width and Height and returns
            // when they are 0.
            ClearPaintLayer(s);
        } catch (const std::bad_alloc&) {
            p.Pixels.reset();  // later dabs go to the current layer
        }
    }
    if (name != nullptr) {
        const std::size_t n = strnlen(name, kBlendNameLength);
        // A name that fills the whole limit would leave no room for the terminating zero.
        if (n < static_cast<std::size_t>(kBlendNameLength)) {
            std::memset(p.BlendName, 0, sizeof p.BlendName);
            std::memcpy(p.BlendName, name, n);
        }
    }
    p.Visible = 1;
    p.AlphaLock = 0;
    // 100 percent stores 256 and 50 stores 128. The 64-bit step holds the product for any int
    // before it is cut to 16 bits.
    p.Opacity = static_cast<std::uint16_t>(static_cast<std::int64_t>(opacityPercent * 2.56));
    p.BlendKind = BlendKindOfName(name);
    return p.BlendKind;
}

void ClearPaintLayer(EngineState& s) {
    LayerSlot& p = s.PaintLayer;
    if (!p.HasPlane() || p.Width <= 0 || p.Height <= 0) return;
    const std::size_t pixels =
        std::min(static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height), p.PixelCapacity());
    std::uint16_t* v = p.Pixels.data();
    for (std::size_t i = 0; i < pixels; ++i, v += 4) v[0] = v[1] = v[2] = 0xFFFF, v[3] = 0;
}

void DeletePaintLayer(EngineState& s) { s.PaintLayer.Pixels.reset(); }

void MergePaintLayer(EngineState& s, int layer) {
    LayerSlot* target = SlotOrNone(s, layer);
    if (target == nullptr) return;
    const ConstPlane64 source = ImageAreaOf(s, static_cast<const LayerSlot&>(s.PaintLayer));
    const Plane64 destination = ImageAreaOf(s, *target);
    // Returning here skips the clear below, so the painted pixels stay when nothing could be
    // merged.
    if (source.empty() || destination.empty()) return;
    const LayerMaskChoice mask = LayerMaskFor(s, layer);
    CompositeLayer(source, 0, 0, s.ImageWidth, s.ImageHeight, mask.plane, destination, s.PaintLayer.BlendKind,
                   mask.maskMode, s.PaintLayer.Opacity, 0);
    ClearPaintLayer(s);
}

void BlurPaintLayerAlpha(EngineState& s) {
    LayerSlot& p = s.PaintLayer;
    if (!p.HasPlane() || p.Width <= 0 || p.Height <= 0) return;
    const std::size_t pixels = static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height);
    if (pixels > p.PixelCapacity()) return;
    auto source = kit::Buffer<std::uint8_t>::Allocate(pixels);
    auto blurred = kit::Buffer<std::uint8_t>::Allocate(pixels);
    std::uint16_t* v = p.Pixels.data();
    for (std::size_t i = 0; i < pixels; ++i) source[i] = static_cast<std::uint8_t>(v[i * 4 + 3] >> 8);
    const kit::ImageView in{source.data(), p.Width, p.Height, 1, p.Width};
    const kit::ImageView out{blurred.data(), p.Width, p.Height, 1, p.Width};
    // A failed blur returns before the plane is written, so the old alpha stays.
    if (!kit::BlurGrey8(in, out, 100, 1)) return;
    // The unblurred byte makes the choice: 240 becomes 0xFFFF, while 239 with a blurred byte of
    // 200 stores 51200.
    for (std::size_t i = 0; i < pixels; ++i)
        v[i * 4 + 3] = source[i] >= 240 ? 0xFFFF : static_cast<std::uint16_t>(blurred[i] * 256);
}

}  // namespace orv
