/*
 * Builds the picture an image brush paints and moves pixels between it and the blend buffer. A
 * fill, a recolour or a copy out of the blend buffer changes only ImageBrush; SizeImageBrush
 * rebuilds SizedImageBrush from it, and CopyFromImageBrush calls that before mixing the result
 * back. Brush rows are packed, while blend buffer rows are ToolSide pixels apart, so copies
 * between the two go row by row.
 */
#include "paint/image_brush.h"

#include <cstring>

#include "engine/engine_state.h"
#include "paint/tip.h"

namespace orv {

namespace {

BrushPicture MakeBrush(int width, int height) {
    BrushPicture b;
    b.Width = width > 0 ? width : 0;
    b.Height = height > 0 ? height : 0;
    b.Pixels = kit::Buffer<std::uint16_t>::Allocate(kit::ElementCount(b.Width, b.Height, 4));
    return b;
}

std::size_t BrushPixels(const BrushPicture& b) {
    return static_cast<std::size_t>(b.Width) * static_cast<std::size_t>(b.Height);
}

// True when the buffer has room for a ToolSide square of four values a pixel and side lies in
// 0..ToolSide. Both copies rely on it, as their row arithmetic has no bounds check of its own.
bool BlendBufferHolds(const EngineState& s, int side) {
    const std::size_t tool = ToolSide(s);
    return s.BlendBuffer.Pixels.present() && s.BlendBuffer.Pixels.size() >= tool * tool * 4 && side >= 0 &&
        static_cast<std::size_t>(side) <= tool;
}

}  // namespace

void SizeImageBrush(EngineState& s) {
    ImageBrushState& b = s.imageBrush;
    if (!b.ImageBrush.Pixels.present()) return;
    const int size = s.tool.Size > 0 ? s.tool.Size : 0;
    // A copy of the right width keeps its buffer, but its pixels are still rewritten below, so
    // edits to ImageBrush show after each call.
    if (b.SizedImageBrush.Pixels.present() && b.SizedImageBrush.Width != size) b.SizedImageBrush = BrushPicture{};
    if (!b.SizedImageBrush.Pixels.present()) b.SizedImageBrush = MakeBrush(size, size);
    BrushPicture& sized = b.SizedImageBrush;
    if (sized.Width == b.ImageBrush.Width && sized.Height == b.ImageBrush.Height) {
        if (BrushPixels(sized) != 0)
            std::memcpy(sized.Pixels.data(), b.ImageBrush.Pixels.data(), BrushPixels(sized) * 8);
    } else {
        ResampleBrush(b.ImageBrush, sized);
    }
}

void FillImageBrush(EngineState& s, int red, int green, int blue) {
    s.imageBrush.ImageBrush = BrushPicture{};
    s.imageBrush.ImageBrush = MakeBrush(s.tool.Size, s.tool.Size);
    BrushPicture& b = s.imageBrush.ImageBrush;
    std::uint16_t* p = b.Pixels.data();
    for (std::size_t i = 0; i < BrushPixels(b); ++i, p += 4)
        p[0] = BrushChannel(red), p[1] = BrushChannel(green), p[2] = BrushChannel(blue), p[3] = 0xFFFF;
}

// Leaves the alpha of an existing brush alone, so it keeps its shape. A brush made here starts as
// all 0xFF bytes, which makes it opaque.
void ColorImageBrush(EngineState& s, int red, int green, int blue) {
    BrushPicture& b = s.imageBrush.ImageBrush;
    if (!b.Pixels.present()) {
        b = MakeBrush(s.tool.Size, s.tool.Size);
        if (BrushPixels(b) != 0) std::memset(b.Pixels.data(), 0xFF, BrushPixels(b) * 8);
    }
    std::uint16_t* p = b.Pixels.data();
    for (std::size_t i = 0; i < BrushPixels(b); ++i, p += 4)
        p[0] = BrushChannel(red), p[1] = BrushChannel(green), p[2] = BrushChannel(blue);
}

void CopyToImageBrush(EngineState& s) {
    const int size = s.tool.Size > 0 ? s.tool.Size : 0;
    if (!BlendBufferHolds(s, size)) return;
    s.imageBrush.ImageBrush = BrushPicture{};
    s.imageBrush.ImageBrush = MakeBrush(size, size);
    const std::size_t side = ToolSide(s);
    for (int i = 0; i < size; ++i)
        std::memcpy(s.imageBrush.ImageBrush.Pixels.data() + static_cast<std::size_t>(i) * size * 4,
                    s.BlendBuffer.Pixels.data() + static_cast<std::size_t>(i) * side * 4,
                    static_cast<std::size_t>(size) * 8);
}

void CopyFromImageBrush(EngineState& s, int keepPercent) {
    // Truncated, so 50 percent gives k = 127 and ik = 128. The weights sum to 255 under a shift of
    // 8: 0xFFFF mixed with 0xFFFF gives 0xFEFF. At k = 0 rows are copied instead and stay exact.
    const std::int64_t k = static_cast<std::int64_t>(keepPercent * 2.55);
    const std::int64_t ik = 255 - k;
    SizeImageBrush(s);
    const BrushPicture& sized = s.imageBrush.SizedImageBrush;
    if (!sized.Pixels.present() || sized.Width != sized.Height || !BlendBufferHolds(s, sized.Width)) return;
    const std::size_t side = ToolSide(s), n = static_cast<std::size_t>(sized.Width);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t* from = sized.Pixels.data() + i * n * 4;
        std::uint16_t* to = s.BlendBuffer.Pixels.data() + i * side * 4;
        if (k == 0) {
            std::memcpy(to, from, n * 8);
            continue;
        }
        for (std::size_t j = 0; j < n * 4; ++j) to[j] = static_cast<std::uint16_t>((to[j] * k + from[j] * ik) >> 8);
    }
}

}  // namespace orv
