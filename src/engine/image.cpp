#include "engine/image.h"

#include <algorithm>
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

// The tool buffers serve tools up to their side, and no tool is larger than kMaxToolSize: a
// larger size would only allocate (the variation tables too) what no dab can use.
int ToolBufferSide(int size) { return std::clamp(size, 0, kMaxToolSize); }

// The five grit maps, the tip plane and the blend buffer, all sized by the tool buffer side.
// Until all of them are there the tool buffer size is 0, so that a failed allocation leaves
// no size that the buffers do not have.
void AllocateToolBuffers(EngineState& s, int toolBufferSize) {
    s.ToolBufferSize = 0;
    s.ToolBufferRowLength = 0;
    const int side = ToolBufferSide(toolBufferSize);
    const auto count = static_cast<std::size_t>(side);
    for (auto& map : s.tip.GritMaps) map = kit::Buffer<std::uint8_t>::Allocate((count + 25) * (count + 25));
    s.tip.TipPlane = kit::Buffer<std::uint16_t>::Allocate(count * count);
    s.BlendBuffer.Pixels = kit::Buffer<std::uint16_t>::Allocate(count * count * 4);
    s.BlendBuffer.Width = side;
    s.BlendBuffer.Height = side;
    s.BlendBuffer.RowLength = side * 4;
    s.ToolBufferSize = side;
    s.ToolBufferRowLength = side * 4;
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
    s.ReservedValue = reserved;
    s.view.ViewScale = ViewScaleFactors{};
    s.view.ViewOffset = ViewPoint{};
    s.ImageExists = true;
    for (auto& slot : s.layers.Layers) slot.Pixels.reset();
    s.layers.CurrentSlot = nullptr;
    AllocateToolBuffers(s, toolBufferSize);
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
    s.ReservedValue = reserved;
    s.view.ViewScale = ViewScaleFactors{};
    s.view.ViewOffset = ViewPoint{};
    s.ImageExists = true;
    AllocateToolBuffers(s, toolBufferSize);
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
