#include "process/processing.h"

#include <cstring>

#include "kit/kit.h"
#include "layers/transfer.h"

namespace orv {

void IPLInit(EngineState&) { kit::Initialize(); }

void IPLExit(EngineState&) { kit::Exit(); }

namespace {

kit::Buffer<std::uint8_t> NewImageBuffer(const EngineState& s, std::size_t bytesPerPixel) {
    return kit::Buffer<std::uint8_t>::Allocate(s.ImagePixels() * bytesPerPixel);
}

}  // namespace

bool Buffer32Ready(const EngineState& s, const kit::Buffer<std::uint8_t>& b) {
    return b.present() && b.size() == s.ImagePixels() * 4;
}

bool Buffer24Ready(const EngineState& s, const kit::Buffer<std::uint8_t>& b) {
    return b.present() && b.size() == s.ImagePixels() * 3;
}

void AllocSrcBuffer32(EngineState& s) {
    s.processing.SrcBuffer32.reset();
    s.processing.SrcBuffer32 = NewImageBuffer(s, 4);
    GetRGBA32Layer(s, s.processing.SrcBuffer32.data(), static_cast<std::ptrdiff_t>(s.ImageWidth) * 4,
                   s.layers.CurrentLayer);
}

void AllocDstBuffer32(EngineState& s) {
    s.processing.DstBuffer32.reset();
    s.processing.DstBuffer32 = NewImageBuffer(s, 4);
}

void AllocSrcBuffer24(EngineState& s) {
    s.processing.SrcBuffer24.reset();
    s.processing.SrcBuffer24 = NewImageBuffer(s, 3);
    GetRGB24(s, s.processing.SrcBuffer24.data(), static_cast<std::ptrdiff_t>(s.ImageWidth) * 3);
}

void AllocDstBuffer24(EngineState& s) {
    s.processing.DstBuffer24.reset();
    s.processing.DstBuffer24 = NewImageBuffer(s, 3);
}

void SetSrcBuffer32(EngineState& s, const std::uint8_t* rgba) {
    // An image of no pixels has a buffer with no array: nothing to copy into.
    if (rgba == nullptr || s.ImagePixels() == 0 || !Buffer32Ready(s, s.processing.SrcBuffer32)) return;
    std::memcpy(s.processing.SrcBuffer32.data(), rgba, s.ImagePixels() * 4);
}

void UpdateSrcBuffer32(EngineState& s) {
    if (!Buffer32Ready(s, s.processing.SrcBuffer32)) return;
    GetRGBA32Layer(s, s.processing.SrcBuffer32.data(), static_cast<std::ptrdiff_t>(s.ImageWidth) * 4,
                   s.layers.CurrentLayer);
}

}  // namespace orv
