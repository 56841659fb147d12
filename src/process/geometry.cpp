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

std::size_t PixelsOf(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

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

// Gives the slot a new w x h plane holding the RGBA32 picture (rows of w * 4 bytes). The
// new plane is made before the old one goes, so a failure leaves the slot as it was.
void ReplacePlane(LayerSlot& slot, const std::uint8_t* rgba, int w, int h) {
    const std::size_t values = PixelsOf(w, h) * 4;
    kit::Buffer<std::uint16_t> plane = kit::Buffer<std::uint16_t>::Allocate(values);
    ConvertRGBA32ToRGBA64(rgba, plane.data(), w, h);
    slot.Pixels = std::move(plane);
    slot.Width = w;
    slot.Height = h;
    slot.RowLength = w * 4;
}

void ReadLayer(EngineState& s, Bytes& buffer, int layer) {
    GetRGBA32Layer(s, buffer.data(), static_cast<std::ptrdiff_t>(s.ImageWidth) * 4, layer);
}

bool ImagePresent(const EngineState& s) { return s.ImageWidth > 0 && s.ImageHeight > 0; }

// Runs `op` (source view, result view) -> bool on every walked layer and re-creates the slot
// at w x h from the result where it succeeds.
template <class Op>
void ReshapeLayers(EngineState& s, int w, int h, Op&& op) {
    const int W = s.ImageWidth, H = s.ImageHeight;
    Bytes source = Bytes::Allocate(PixelsOf(W, H) * 4);
    Bytes result = Bytes::Allocate(PixelsOf(w, h) * 4);
    WalkLayers(s, [&](int i, LayerSlot& slot) {
        ReadLayer(s, source, i);
        if (op(View(source, W, H), View(result, w, h))) ReplacePlane(slot, result.data(), w, h);
    });
}

}  // namespace

void IPLResize(EngineState& s, int newWidth, int newHeight, const char* filterName) {
    const ResizeFilterName* filter = kit::FindNamed(kResizeFilterNames, filterName);
    if (filter == nullptr || !ImagePresent(s)) return;
    if (newWidth < 1 || newHeight < 1 || newWidth > kMaxImageSide || newHeight > kMaxImageSide) return;
    ReshapeLayers(s, newWidth, newHeight, [&](const kit::ImageView& from, const kit::ImageView& to) {
        return kit::Resample(from, to, filter->filter);
    });
}

void IPLCrop(EngineState& s, int left, int top, int right, int bottom) {
    const kit::PixelRect rect{left, top, right, bottom};
    if (!ImagePresent(s) || !kit::RectInside(rect, s.ImageWidth, s.ImageHeight)) return;
    ReshapeLayers(s, rect.width(), rect.height(),
                  [&](const kit::ImageView& from, const kit::ImageView& to) { return kit::Crop(from, to, rect); });
}

void IPLRotate(EngineState& s, kit::QuarterTurn turn) {
    if (!ImagePresent(s)) return;
    ReshapeLayers(s, s.ImageHeight, s.ImageWidth,
                  [&](const kit::ImageView& from, const kit::ImageView& to) { return kit::Turn(from, to, turn); });
}

namespace {

template <class Flip>
void FlipLayers(EngineState& s, Flip&& flip) {
    if (!ImagePresent(s)) return;
    const int W = s.ImageWidth, H = s.ImageHeight;
    Bytes buffer = Bytes::Allocate(PixelsOf(W, H) * 4);
    WalkLayers(s, [&](int i, LayerSlot& slot) {
        ReadLayer(s, buffer, i);
        if (flip(View(buffer, W, H)))
            LoadRGBA32Layer(s, buffer.data(), static_cast<std::ptrdiff_t>(W) * 4, i, slot.Width, slot.Height, 0);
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
