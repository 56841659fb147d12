/*
 * Makes, fills and size-checks the 8-bit work buffers of image processing. All allocation goes
 * through one helper, and the source buffers are filled straight after it from the layers. The
 * image can change size once a buffer exists, so code here that reuses one asks the readiness
 * tests first; they compare its byte count with the present image size.
 */
#include "process/processing.h"

#include <cstring>

#include "kit/kit.h"
#include "layers/transfer.h"

namespace orv {

void IPLInit() { kit::Initialize(); }

void IPLExit() { kit::Exit(); }

void AllocImageBuffer(kit::Buffer<std::uint8_t>& buffer, ImageSize image, std::size_t bytesPerPixel) {
    // Dropping the old array first keeps two whole-image arrays from being held at once.
    buffer.reset();
    buffer = kit::Buffer<std::uint8_t>::Allocate(image.pixels() * bytesPerPixel);
}

void AllocDstBuffer32(ProcessingBuffers& p, ImageSize image) { AllocImageBuffer(p.DstBuffer32, image, 4); }

void AllocDstBuffer24(ProcessingBuffers& p, ImageSize image) { AllocImageBuffer(p.DstBuffer24, image, 3); }

void SetSrcBuffer32(ProcessingBuffers& p, ImageSize image, const std::uint8_t* rgba) {
    // An image of no pixels has a buffer with no array: nothing to copy into.
    if (rgba == nullptr || image.pixels() == 0 || !Buffer32Ready(p.SrcBuffer32, image)) return;
    std::memcpy(p.SrcBuffer32.data(), rgba, image.pixels() * 4);
}

bool Buffer32Ready(const kit::Buffer<std::uint8_t>& b, ImageSize image) {
    // The count must match exactly: a 100 x 50 image needs 20000 bytes, and a larger array fails
    // as a smaller one does.
    return b.present() && b.size() == image.pixels() * 4;
}

bool Buffer24Ready(const kit::Buffer<std::uint8_t>& b, ImageSize image) {
    return b.present() && b.size() == image.pixels() * 3;
}

kit::ImageView Picture32(kit::Buffer<std::uint8_t>& b, ImageSize image) {
    if (!Buffer32Ready(b, image)) return {};
    return {b.data(), image.width, image.height, 4, static_cast<std::ptrdiff_t>(image.width) * 4};
}

bool Buffer32Ready(const EngineState& s, const kit::Buffer<std::uint8_t>& b) { return Buffer32Ready(b, s.Size()); }

bool Buffer24Ready(const EngineState& s, const kit::Buffer<std::uint8_t>& b) { return Buffer24Ready(b, s.Size()); }

void AllocSrcBuffer32(EngineState& s) {
    AllocImageBuffer(s.processing.SrcBuffer32, s.Size(), 4);
    GetRGBA32Layer(s, s.processing.SrcBuffer32.data(), static_cast<std::ptrdiff_t>(s.ImageWidth) * 4,
                   s.layers.CurrentLayer);
}

void AllocSrcBuffer24(EngineState& s) {
    AllocImageBuffer(s.processing.SrcBuffer24, s.Size(), 3);
    GetRGB24(s, s.processing.SrcBuffer24.data(), static_cast<std::ptrdiff_t>(s.ImageWidth) * 3);
}

void UpdateSrcBuffer32(EngineState& s) {
    // Refills in place and never allocates; a buffer of another size keeps its old pixels, since
    // rows at the present width might not fit it.
    if (!Buffer32Ready(s, s.processing.SrcBuffer32)) return;
    GetRGBA32Layer(s, s.processing.SrcBuffer32.data(), static_cast<std::ptrdiff_t>(s.ImageWidth) * 4,
                   s.layers.CurrentLayer);
}

}  // namespace orv
