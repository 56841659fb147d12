// The geometry operations over the layers, and pan and warp on the current layer.
#include "process/geometry.h"

#include "kit/buffer.h"
#include "kit/image_view.h"
#include "kit/named_table.h"
#include "kit/push_warp.h"
#include "kit/transform.h"
#include "layers/layer_table.h"
#include "layers/transfer.h"
#include "process/processing.h"

namespace orv {

namespace {

using Bytes = kit::Buffer<std::uint8_t>;

std::size_t PixelsOf(int w, int h) { return kit::ElementCount(w, h); }

kit::ImageView View(Bytes& b, int w, int h) { return {b.data(), w, h, 4, static_cast<std::ptrdiff_t>(w) * 4}; }

bool ImageSized(const EngineState& s, const LayerSlot& slot) {
    return slot.HasPlane() && slot.Width == s.ImageWidth && slot.Height == s.ImageHeight && PlaneCoversImage(s, slot);
}

// Slots 1..TopLayer that the walk takes (see the header).
template <class F>
void WalkLayers(EngineState& s, F&& f) {
    const int top = std::min(s.layers.TopLayer, kLayerSlots - 1);
    for (int i = 1; i <= top; ++i) {
        LayerSlot& slot = s.layers.Layers[static_cast<std::size_t>(i)];
        if (ImageSized(s, slot)) f(i, slot);
    }
}

using Plane = kit::Buffer<std::uint16_t>;

// A slot's plane, or a new plane of w x h, as a picture of 8-byte pixels.
kit::ImageView View(LayerSlot& slot) {
    return {reinterpret_cast<std::uint8_t*>(slot.Pixels.data()), slot.Width, slot.Height, 8,
            static_cast<std::ptrdiff_t>(slot.RowLength) * 2};
}
kit::ImageView View(Plane& p, int w, int h) {
    return {reinterpret_cast<std::uint8_t*>(p.data()), w, h, 8, static_cast<std::ptrdiff_t>(w) * 8};
}

// The layer walk's operations read every layer at 8 bits (its high bytes) and write their
// result back widened (high bytes, low bytes 0). Each is a permutation or a resampling of the
// high bytes, so they run on the 16-bit planes themselves and clear the low bytes as they go:
// no 8-bit copy of a whole layer is made.
void ClearLowBytes(std::uint16_t* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) values[i] &= 0xFF00;
}

// Gives the slot its new w x h plane. The new plane is made before the old one goes, so a
// failure leaves the slot as it was.
void ReplacePlane(LayerSlot& slot, Plane plane, int w, int h) {
    slot.Pixels = std::move(plane);
    slot.Width = w;
    slot.Height = h;
    slot.RowLength = w * 4;
}

bool ImagePresent(const EngineState& s) { return s.ImageWidth > 0 && s.ImageHeight > 0; }

// Runs `op` (layer view, new plane's view) -> bool on every walked layer and re-creates the
// slot at w x h from the new plane where it succeeds. `op` writes every value of the new
// plane, so a plane that a layer gave up, when it has the new size (a quarter turn), serves
// the next layer instead of fresh memory; it goes when the walk ends.
template <class Op>
void ReshapeLayers(EngineState& s, int w, int h, Op&& op) {
    const std::size_t values = PixelsOf(w, h) * 4;
    Plane spare;
    WalkLayers(s, [&](int, LayerSlot& slot) {
        Plane plane = spare.size() == values ? std::move(spare) : Plane::Allocate(values);
        if (!op(View(slot), View(plane, w, h))) {
            spare = std::move(plane);
            return;
        }
        Plane old = std::move(slot.Pixels);
        ReplacePlane(slot, std::move(plane), w, h);
        if (old.size() == values) spare = std::move(old);
    });
}

}  // namespace

void IPLResize(EngineState& s, int newWidth, int newHeight, const char* filterName) {
    const ResizeFilterName* filter = kit::FindNamed(kResizeFilterNames, filterName);
    if (filter == nullptr || !ImagePresent(s)) return;
    if (newWidth < 1 || newHeight < 1 || newWidth > kMaxImageSide || newHeight > kMaxImageSide) return;
    ReshapeLayers(s, newWidth, newHeight, [&](const kit::ImageView& from, const kit::ImageView& to) {
        return kit::ResampleHighBytes(from, to, filter->filter);
    });
}

void IPLCrop(EngineState& s, int left, int top, int right, int bottom) {
    const kit::PixelRect rect{left, top, right, bottom};
    if (!ImagePresent(s) || !kit::RectInside(rect, s.ImageWidth, s.ImageHeight)) return;
    ReshapeLayers(s, rect.width(), rect.height(), [&](const kit::ImageView& from, const kit::ImageView& to) {
        const std::size_t values = static_cast<std::size_t>(to.width) * 4;
        for (int y = 0; y < to.height; ++y) {
            const auto* in = reinterpret_cast<const std::uint16_t*>(from.row(rect.top + y)) + rect.left * 4;
            auto* out = reinterpret_cast<std::uint16_t*>(to.row(y));
            for (std::size_t i = 0; i < values; ++i) out[i] = in[i] & 0xFF00;
        }
        return true;
    });
}

void IPLRotate(EngineState& s, kit::QuarterTurn turn) {
    if (!ImagePresent(s)) return;
    ReshapeLayers(s, s.ImageHeight, s.ImageWidth, [&](const kit::ImageView& from, const kit::ImageView& to) {
        if (!kit::Turn(from, to, turn)) return false;
        ClearLowBytes(reinterpret_cast<std::uint16_t*>(to.data), static_cast<std::size_t>(to.width) * to.height * 4);
        return true;
    });
}

namespace {

template <class Flip>
void FlipLayers(EngineState& s, Flip&& flip) {
    if (!ImagePresent(s)) return;
    WalkLayers(s, [&](int, LayerSlot& slot) {
        if (flip(View(slot))) ClearLowBytes(slot.Pixels.data(), PixelsOf(slot.Width, slot.Height) * 4);
    });
}

// The current layer when pan and warp can run: both buffers at the image size and an
// image-sized current layer.
LayerSlot* PanTarget(EngineState& s) {
    if (!ImagePresent(s)) return nullptr;
    if (!Buffer32Ready(s, s.processing.SrcBuffer32) || !Buffer32Ready(s, s.processing.DstBuffer32)) return nullptr;
    LayerSlot* slot = CurrentImageSlot(s);
    return slot != nullptr && ImageSized(s, *slot) ? slot : nullptr;
}

}  // namespace

void IPLFlipHorizontal(EngineState& s) {
    FlipLayers(s, [](const kit::ImageView& v) { return kit::FlipHorizontal(v); });
}

void IPLFlipVertical(EngineState& s) {
    FlipLayers(s, [](const kit::ImageView& v) { return kit::FlipVertical(v); });
}

void IPLPan(EngineState& s, int dx, int dy, int edgeMode, int red, int green, int blue, int alpha) {
    LayerSlot* slot = PanTarget(s);
    if (slot == nullptr) return;
    const int W = s.ImageWidth, H = s.ImageHeight;
    kit::TransformList list;
    if (!list.AddOffset(W, H, dx, dy, edgeMode)) return;
    // Each colour argument keeps its low byte.
    const std::uint32_t colour = (static_cast<std::uint32_t>(red) & 0xFF) |
        ((static_cast<std::uint32_t>(green) & 0xFF) << 8) | ((static_cast<std::uint32_t>(blue) & 0xFF) << 16) |
        ((static_cast<std::uint32_t>(alpha) & 0xFF) << 24);
    if (!list.Process(View(s.processing.SrcBuffer32, W, H), View(s.processing.DstBuffer32, W, H),
                      static_cast<int>(kit::Sampling::Nearest), colour))
        return;
    LoadRGBA32Layer(s, s.processing.DstBuffer32.data(), static_cast<std::ptrdiff_t>(W) * 4, s.layers.CurrentLayer,
                    slot->Width, slot->Height, 0);
}

void WarpPointToPoint(EngineState& s, int fromX, int fromY, int toX, int toY) {
    LayerSlot* slot = PanTarget(s);
    if (slot == nullptr) return;
    const int W = s.ImageWidth, H = s.ImageHeight;
    if (!kit::PushWarp(View(s.processing.SrcBuffer32, W, H), View(s.processing.DstBuffer32, W, H),
                       {static_cast<double>(fromX), static_cast<double>(fromY)},
                       {static_cast<double>(toX), static_cast<double>(toY)}, 0))
        return;
    LoadRGBA32Layer(s, s.processing.DstBuffer32.data(), static_cast<std::ptrdiff_t>(W) * 4, s.layers.CurrentLayer,
                    slot->Width, slot->Height, 1);
}

}  // namespace orv
