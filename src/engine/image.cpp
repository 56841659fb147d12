#include "engine/image.h"

#include <cstring>

#include "engine/random.h"
#include "history/undo.h"
#include "layers/layer_table.h"

namespace orv {

int ClampImageSide(int side) {
    if (side < 0) side = 100;
    if (side > kMaxImageSide) side = 100;
    return side;
}

namespace {

std::size_t ToolSide(int s) { return s > 0 ? static_cast<std::size_t>(s) : 0; }

// The five grit maps, the tip plane and the blend buffer, all sized by the tool buffer side.
void AllocateToolBuffers(EngineState& s) {
    const std::size_t side = ToolSide(s.ToolBufferSize);
    for (auto& map : s.tip.GritMaps) map = kit::Buffer<std::uint8_t>::Allocate(kit::ElementCount(side + 25, side + 25));
    s.tip.TipPlane = kit::Buffer<std::uint16_t>::Allocate(kit::ElementCount(side, side));
    s.BlendBuffer.Pixels = kit::Buffer<std::uint16_t>::Allocate(kit::ElementCount(side, side, 4));
    s.BlendBuffer.Width = static_cast<int>(side);
    s.BlendBuffer.Height = static_cast<int>(side);
    s.BlendBuffer.RowLength = static_cast<int>(side * 4);
}

void ReleaseToolBuffers(EngineState& s) {
    s.BlendBuffer.Pixels.reset();
    s.PaintLayer.Pixels.reset();
    s.tip.TipPlane.reset();
    for (auto& map : s.tip.GritMaps) map.reset();
    s.tip.GritInUse = GritCursor{};
}

void ReleaseProcessingBuffers(EngineState& s) {
    s.processing.SrcBuffer32.reset();
    s.processing.DstBuffer32.reset();
    s.processing.SrcBuffer24.reset();
    s.processing.DstBuffer24.reset();
}

void AllocateMask(EngineState& s) {
    s.mask.MaskPlane = kit::Buffer<std::uint16_t>::Allocate(s.ImagePixels());
    if (s.ImagePixels() != 0) std::memset(s.mask.MaskPlane.data(), 0xFF, s.ImagePixels() * 2);
    s.mask.MaskActive = 1;
    s.view.TracingMode = 0;
}

void AllocateBackBuffer(EngineState& s) {
    s.undo.BackBuffer.Pixels = kit::Buffer<std::uint16_t>::Allocate(s.ImagePixels() * 4);
    s.undo.BackBuffer.Mask = kit::Buffer<std::uint16_t>::Allocate(s.ImagePixels());
}

int BackBufferKB(const EngineState& s) { return static_cast<int>(s.ImagePixels() * 10 / 1024); }

void BuildRandomArrays(EngineState& s) {
    MakeRandArrayByte(s, s.random.RandomArrayA, 255, kRandomArrayElements);
    MakeRandArrayByte(s, s.random.RandomArrayB, 254, kRandomArrayElements);
}

// Everything DeleteImage and NewSize release before building anew, except the layers.
void ReleaseImageBuffers(EngineState& s) {
    DeleteRandArrayBtye(s, s.random.RandomArrayA);
    DeleteRandArrayBtye(s, s.random.RandomArrayB);
    s.mask.MaskPlane.reset();
    s.tip.Texture.reset();
    s.undo.BackBuffer.Pixels.reset();
    s.undo.BackBuffer.Mask.reset();
    ReleaseUndoEntries(s);
    ClearUndo(s);
    s.undo.UndoMemoryKB = 0;
}

}  // namespace

void CreateImage(EngineState& s, void* hostWindow, int width, int height, int toolBufferSize, int reserved) {
    // An image that exists is released first, as DeleteImage would, so nothing leaks.
    if (s.ImageExists) DeleteImage(s);
    s.ImageWidth = ClampImageSide(width);
    s.ImageHeight = ClampImageSide(height);
    s.RowLength = s.ImageWidth * 4;
    s.HostWindow = hostWindow;
    s.ToolBufferSize = toolBufferSize;
    s.ToolBufferRowLength = static_cast<int>(static_cast<std::int64_t>(toolBufferSize) * 4);
    s.ReservedValue = reserved;
    s.view.ViewScale = ViewScaleFactors{};
    s.view.ViewOffset = ViewPoint{};
    s.ImageExists = true;
    for (auto& slot : s.layers.Layers) slot.Pixels.reset();
    s.layers.CurrentSlot = nullptr;
    AllocateToolBuffers(s);
    AllocateMask(s);
    s.layers.TraceSlot = 0;
    AllocateBackBuffer(s);
    ClearUndo(s);
    s.undo.UndoMemoryKB = BackBufferKB(s);
    BuildRandomArrays(s);
    ReleaseProcessingBuffers(s);
}

void NewSize(EngineState& s, void* hostWindow, int width, int height, int toolBufferSize, int reserved) {
    s.ImageWidth = ClampImageSide(width);
    s.ImageHeight = ClampImageSide(height);
    s.HostWindow = hostWindow;
    ReleaseImageBuffers(s);
    ReleaseToolBuffers(s);
    ReleaseProcessingBuffers(s);
    s.RowLength = s.ImageWidth * 4;
    s.ToolBufferSize = toolBufferSize;
    s.ToolBufferRowLength = static_cast<int>(static_cast<std::int64_t>(toolBufferSize) * 4);
    s.ReservedValue = reserved;
    s.view.ViewScale = ViewScaleFactors{};
    s.view.ViewOffset = ViewPoint{};
    s.ImageExists = true;
    AllocateToolBuffers(s);
    AllocateMask(s);
    AllocateBackBuffer(s);
    ClearUndo(s);
    s.undo.UndoMemoryKB = BackBufferKB(s);
    BuildRandomArrays(s);
}

void DeleteImage(EngineState& s) {
    ReleaseImageBuffers(s);
    ReleaseToolBuffers(s);
    for (int i = 0; i < kLayerSlots; ++i) DeleteLayer(s, i);
    ReleaseProcessingBuffers(s);
    s.ImageExists = false;
}

int LayerCount(const EngineState& s) {
    int n = 0;
    for (const auto& slot : s.layers.Layers) n += slot.HasPlane() ? 1 : 0;
    return n;
}

}  // namespace orv
