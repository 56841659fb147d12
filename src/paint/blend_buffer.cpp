/*
 * Fills the carried-colour square from an image plane and filters it in place. The four pick-up
 * entry points differ only in the plane they pass; each hands over null when its plane is missing
 * or does not cover the image, and the shared copy then does nothing. The copy clips the square to
 * the image, mixes in the tool colour and writes 16-bit RGBA. Copy and filter both use a Size by
 * Size corner of a buffer whose rows are ToolSide pixels apart.
 */
#include "paint/blend_buffer.h"

#include <algorithm>
#include <cstddef>

#include "layers/layer_table.h"
#include "paint/tip.h"

namespace orv {

namespace {

bool BlendBufferReady(const EngineState& s) {
    const std::size_t side = ToolSide(s);
    return s.BlendBuffer.Pixels.present() && s.BlendBuffer.Pixels.size() >= side * side * 4 && s.tool.Size >= 0 &&
        static_cast<std::size_t>(s.tool.Size) <= side;
}

// The carried colour of one picked-up pixel: colorStrength / 256 of the tool colour over the
// plane's pixel, + 1 and limited to 0xFF00 in the colour channels.
constexpr std::uint16_t PickChannel(std::uint32_t src, std::uint32_t inverse, std::uint32_t product) {
    // At strength 0 a source of 0 gives 1, and 0xFFFF gives 65536, which is limited to 0xFF00. At
    // strength 128, source 0x8000 and tool 0x4000 give 24577.
    const std::uint32_t v = 1 + ((src * inverse + product) >> 8);
    return static_cast<std::uint16_t>(v < 0xFF00 ? v : 0xFF00);
}

const std::uint16_t* ImagePlane(const EngineState& s, const LayerSlot* slot) {
    return slot != nullptr && PlaneCoversImage(s, *slot) ? slot->Pixels.data() : nullptr;
}

}  // namespace

void DoCopyBlendBuffer(EngineState& s, int x, int y, const std::uint16_t* plane, int colorStrength, int alphaFlag) {
    if (s.tool.BlendStrength == 0 || plane == nullptr || !s.ImageExists || !BlendBufferReady(s)) return;
    const std::int64_t n = s.tool.Size;
    const std::int64_t half = n / 2;
    std::int64_t left = static_cast<std::int64_t>(x) - half, top = static_cast<std::int64_t>(y) - half;
    // Taken before left and top are clamped, so the far edges stay put: x = 3 with Size 10 spans
    // -2 to 8, then left becomes 0 and cs 2.
    std::int64_t right = left + n, bottom = top + n;
    std::int64_t cs = 0, rs = 0;
    bool clipped = false;
    if (left < 0) cs = -left, left = 0, clipped = true;
    if (top < 0) rs = -top, top = 0, clipped = true;
    if (right > s.ImageWidth) right = s.ImageWidth, clipped = true;
    if (bottom > s.ImageHeight) bottom = s.ImageHeight, clipped = true;

    const std::uint32_t strength = static_cast<std::uint32_t>(colorStrength);
    const std::uint32_t inverse = 256u - strength;
    const Color64 c = s.tool.Color;
    const std::uint32_t P[4] = {c.R * strength, c.G * strength, c.B * strength, c.A * strength};
    // Only the low byte of the flag counts.
    const bool alphaSet = (alphaFlag & 0xFF) != 0;
    const std::size_t side = ToolSide(s);
    std::uint16_t* buffer = s.BlendBuffer.Pixels.data();

    // Outside the image the carried colour keeps its colour and becomes fully opaque or
    // fully transparent.
    if (clipped)
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
            for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j)
                buffer[(i * side + j) * 4 + 3] = alphaSet ? 0xFFFF : 0;

    // For plane pixels with zero alpha: at strength 64 this is 192 * 256 = 49152 with the flag set
    // and 64 * 256 = 16384 without.
    const std::uint16_t transparentAlpha = static_cast<std::uint16_t>(((alphaSet ? inverse : strength) & 0xFF) * 256);
    const std::size_t rowLength = static_cast<std::size_t>(s.RowLength);
    for (std::int64_t py = top; py < bottom; ++py) {
        const std::uint16_t* src =
            plane + static_cast<std::size_t>(py) * rowLength + static_cast<std::size_t>(left) * 4;
        // cs and rs skip the clipped columns and rows, so each image pixel lands at its own place
        // in the square.
        std::uint16_t* out =
            buffer + (static_cast<std::size_t>(rs + py - top) * side + static_cast<std::size_t>(cs)) * 4;
        for (std::int64_t px = left; px < right; ++px, src += 4, out += 4) {
            if (src[3] == 0) {
                // A fully transparent pixel's stored colour is ignored; the tool colour goes in
                // unmixed.
                out[0] = c.R, out[1] = c.G, out[2] = c.B, out[3] = transparentAlpha;
                continue;
            }
            out[0] = PickChannel(src[0], inverse, P[0]);
            out[1] = PickChannel(src[1], inverse, P[1]);
            out[2] = PickChannel(src[2], inverse, P[2]);
            // Alpha gets no + 1 and no limit, so at strength 0 a full 0xFFFF stays full.
            out[3] = static_cast<std::uint16_t>((src[3] * inverse + P[3]) >> 8);
        }
    }
}

void CopyBlendBufferSurface(EngineState& s, int x, int y, int colorStrength, int alphaFlag) {
    DoCopyBlendBuffer(s, x, y, ImagePlane(s, CurrentImageSlot(s)), colorStrength, alphaFlag);
}

// Passes flag 0, so parts of the square outside the image become transparent.
void CopyBlendBufferLayer(EngineState& s, int layer, int x, int y, int colorStrength) {
    DoCopyBlendBuffer(s, x, y, ImagePlane(s, SlotOrNone(s, layer)), colorStrength, 0);
}

void CopyBlendBufferUnderLayer(EngineState& s, int x, int y, int colorStrength) {
    const auto& back = s.undo.BackBuffer.Pixels;
    const bool covers = back.present() && back.size() >= s.ImagePixels() * 4;
    DoCopyBlendBuffer(s, x, y, covers ? back.data() : nullptr, colorStrength, 0);
}

void CopyBlendBufferTrace(EngineState& s, int x, int y, int colorStrength) {
    DoCopyBlendBuffer(s, x, y, ImagePlane(s, SlotOrNone(s, s.layers.TraceSlot)), colorStrength, 0);
}

void FilterBlendBuffer(EngineState& s, int kind, int amount) {
    // Percent to the 16-bit scale, fraction dropped: 50 gives 32767.
    const std::int64_t e = static_cast<std::int64_t>(amount * 655.35);
    if (!BlendBufferReady(s)) return;
    const BlendFilterEntry* filter = FindBlendFilter(kind);
    if (filter == nullptr) return;
    const std::size_t side = ToolSide(s), n = static_cast<std::size_t>(s.tool.Size);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint16_t* p = s.BlendBuffer.Pixels.data() + i * side * 4;
        for (std::size_t j = 0; j < n; ++j, p += 4) filter->apply(p, e);
    }
}

}  // namespace orv
