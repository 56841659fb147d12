#include "layers/render.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "kit/simd/kernel.h"
#include "layers/blend_arith.h"
#include "layers/blend_kinds.h"
#include "layers/blend_vector_api.h"
#include "layers/composite.h"
#include "layers/layer_table.h"
#include "layers/view_rows.h"

namespace orv {

namespace {

using blend::u32;

// Image pixels composited at once. The view colours of a chunk stay in the first-level cache
// while every layer is laid over them in turn.
constexpr int kChunk = 256;
// View pixels one expanded chunk may hold under magnification.
constexpr int kMaxExpandedPixels = 2048;

// One plane laid over the view, in composition order.
struct ViewLayer {
    const std::uint16_t* plane;
    const std::uint16_t* mask;
    int kind;
    u32 opacity;
    bool showOpaque;  // a "Texturize3" layer that is the current layer
};

// Everything one render reads, gathered once before the pixel loops.
struct Composition {
    const std::uint16_t* background = nullptr;  // null: the checker shows
    ViewLayer layers[kLayerSlots + 1] = {};
    int layerCount = 0;
    const std::uint16_t* trace = nullptr;
    const std::uint16_t* maskPlane = nullptr;  // set while the mask is displayed
    int gridSpacing = 0;                       // 0: no grid
    int rowLength = 0;
    int imageWidth = 0;
};

const std::uint16_t* CoveringPlane(const EngineState& s, const LayerSlot& slot) { return ImageAreaOf(s, slot).data; }

// The layer mask of slot l in the view: slot l + 1 when it is a visible "Layer Mask" layer.
const std::uint16_t* ViewMaskFor(const EngineState& s, int l, int top) {
    if (l >= top || l + 1 >= kLayerSlots) return nullptr;
    const LayerSlot& m = s.layers.Layers[static_cast<std::size_t>(l + 1)];
    if (!IsKind(m.BlendKind, BlendKind::LayerMask) || m.Visible == 0) return nullptr;
    return CoveringPlane(s, m);
}

ViewLayer MakeViewLayer(const std::uint16_t* plane, const std::uint16_t* mask, int kind, int opacity, bool current) {
    return {plane, mask, kind, static_cast<u32>(std::clamp(opacity, 0, 256)),
            current && IsKind(kind, BlendKind::Texturize3)};
}

Composition Gather(const EngineState& s) {
    Composition c;
    c.rowLength = s.RowLength;
    c.imageWidth = s.ImageWidth;
    const LayerState& L = s.layers;
    const int top = std::clamp(L.TopLayer, 0, kLayerSlots - 1);
    const std::uint16_t* paint = CoveringPlane(s, s.PaintLayer);
    for (int l = 1; l <= top; ++l) {
        const LayerSlot& slot = L.Layers[static_cast<std::size_t>(l)];
        const std::uint16_t* plane = CoveringPlane(s, slot);
        if (plane == nullptr) continue;
        const std::uint16_t* mask = ViewMaskFor(s, l, top);
        if (l == 1) {
            // The background is never skipped for being hidden: hidden, it shows the checker.
            if (slot.Visible != 0) c.background = plane;
        } else {
            if (slot.Visible == 0) continue;
            c.layers[c.layerCount++] = MakeViewLayer(plane, mask, slot.BlendKind, slot.Opacity, l == L.CurrentLayer);
        }
        // The paint layer shows directly above the current layer, through that layer's mask.
        if (paint != nullptr && l == L.CurrentLayer) {
            c.layers[c.layerCount++] = MakeViewLayer(paint, mask, s.PaintLayer.BlendKind, s.PaintLayer.Opacity, true);
            paint = nullptr;
        }
    }
    if (s.view.TracingMode != 0) c.trace = CoveringPlane(s, L.Layers[0]);
    if (s.view.MaskDisplay != 0 && s.mask.MaskActive != 0 && s.mask.MaskPlane.size() >= s.ImagePixels())
        c.maskPlane = s.mask.MaskPlane.data();
    if (s.view.GridOn != 0 && s.view.GridSpacing >= 1) c.gridSpacing = s.view.GridSpacing;
    return c;
}

// Copies `count` pixels `step` apart into contiguous memory; with step 1 no copy is needed.
const std::uint16_t* Samples(const std::uint16_t* first, int step, int count, std::uint16_t* scratch) {
    if (step == 1) return first;
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(step) * 4;
    for (int i = 0; i < count; ++i) {
        blend_vector::PrefetchAhead(first + i * stride, blend_vector::kPrefetchAhead);
        std::memcpy(scratch + i * 4, first + i * stride, 8);
    }
    return scratch;
}

// The row conversions of the active level.
constexpr simd::Kernel<void (*)(const std::uint16_t*, int, std::uint8_t*)> kToBgr({
    .scalar = &view_rows::ToBgr,
    .avx2 = ORV_SIMD_X86_BUILD(&view_rows::ToBgrAvx2),
});
constexpr simd::Kernel<void (*)(const std::uint16_t*, int, std::uint32_t*)> kToBgrWords({
    .scalar = &view_rows::ToBgrWords,
    .avx2 = ORV_SIMD_X86_BUILD(&view_rows::ToBgrWordsAvx2),
});
constexpr simd::Kernel<void (*)(const std::uint8_t*, std::int64_t, std::uint8_t*)> kPackBgr({
    .scalar = &view_rows::PackBgr,
    .avx2 = ORV_SIMD_X86_BUILD(&view_rows::PackBgrAvx2),
});

// Words a RepeatWord may write past the end of its run.
constexpr int kRepeatSpare = 4;

// Writes `word` `run` times from `out`, four at a time: the last store may reach up to
// kRepeatSpare words past the run, which the next run overwrites.
void RepeatWord(std::uint32_t word, std::int64_t run, std::uint32_t* out) {
    const std::uint32_t four[4] = {word, word, word, word};
    for (std::int64_t k = 0; k < run; k += 4) std::memcpy(out + k, four, 16);
}

// Grid lines over the view pixels of one chunk, `stride` bytes apart: every image pixel of a
// row that is a multiple of the spacing, and of such a column.
void DrawGrid(int spacing, int py, int px0, int step, int count, std::uint8_t* pixels, int stride) {
    const bool lineRow = py % spacing == 0;
    for (int i = 0; i < count; ++i)
        if (lineRow || (px0 + i * step) % spacing == 0) std::memset(pixels + i * stride, kGridByte, 3);
}

// A plain call of the library's copy: inlined at a call site that knows its buffer's
// alignment, the compiler's own expansion is several times slower for rows of a few KB.
[[gnu::noinline]] void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes) {
    std::memcpy(to, from, bytes);
}

// Composites `count` image pixels of row py, starting at px0 and `step` apart, into v as
// opaque RGBA64 pixels, so that each layer is laid over them by the compositor's own row
// loops: over an opaque destination they give exactly the view's mix.
void ComposeChunk(const Composition& c, int py, int px0, int step, int count, std::uint16_t* v) {
    alignas(64) std::uint16_t sourceScratch[kChunk * 4], maskScratch[kChunk * 4];
    const std::ptrdiff_t e0 = static_cast<std::ptrdiff_t>(py) * c.rowLength + static_cast<std::ptrdiff_t>(px0) * 4;

    if (c.background != nullptr) {
        const std::uint16_t* b = Samples(c.background + e0, step, count, sourceScratch);
        // Whole pixels as 64-bit words, the alpha set to 0xFFFF.
        constexpr std::uint64_t kAlpha = std::endian::native == std::endian::little ? 0xFFFF000000000000ull : 0xFFFFull;
        for (int i = 0; i < count; ++i) {
            std::uint64_t pixel;
            std::memcpy(&pixel, b + i * 4, 8);
            pixel |= kAlpha;
            std::memcpy(v + i * 4, &pixel, 8);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const auto g = static_cast<std::uint16_t>(CheckerBit(px0 + i * step, py) ? kCheckerDark : kCheckerLight);
            v[i * 4] = v[i * 4 + 1] = v[i * 4 + 2] = g;
            v[i * 4 + 3] = 0xFFFF;
        }
    }

    for (int l = 0; l < c.layerCount; ++l) {
        const ViewLayer& layer = c.layers[l];
        const std::uint16_t* s = Samples(layer.plane + e0, step, count, sourceScratch);
        if (layer.showOpaque) {
            // Opaque in its own colours, whatever its alpha, opacity or mask.
            for (int i = 0; i < count * 4; ++i)
                if ((i & 3) != 3) v[i] = static_cast<std::uint16_t>(blend::Mix(0, 0, blend::kFull, s[i]));
            continue;
        }
        const std::uint16_t* m = layer.mask != nullptr ? Samples(layer.mask + e0, step, count, maskScratch) : nullptr;
        CompositeSpan(layer.kind, s, m, v, count, layer.opacity, true, true);
    }

    if (c.trace != nullptr) {
        const std::uint16_t* t = Samples(c.trace + e0, step, count, sourceScratch);
        for (int i = 0; i < count * 4; ++i) v[i] = static_cast<std::uint16_t>((u32{v[i]} + t[i]) >> 1);
    }

    if (c.maskPlane != nullptr) {
        const std::uint16_t* mrow = c.maskPlane + static_cast<std::ptrdiff_t>(py) * c.imageWidth + px0;
        for (int i = 0; i < count; ++i) {
            const u32 m = blend::Max(mrow[static_cast<std::ptrdiff_t>(i) * step], kMaskFloor);
            const u32 tint = CheckerBit(px0 + i * step, py) ? kMaskTint : 0;
            std::uint16_t* p = v + i * 4;
            p[0] = static_cast<std::uint16_t>((m * p[0]) >> 16);
            p[1] = static_cast<std::uint16_t>((m * p[1]) >> 16);
            p[2] = static_cast<std::uint16_t>((((tint * (blend::kFull - m)) >> 8) + ((m * p[2]) >> 8)) >> 8);
        }
    }
}

}  // namespace

void Render(EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int x, int y, int width, int height) {
    if (buffer == nullptr || !s.ImageExists || CurrentImageSlot(s) == nullptr) return;
    // Clamp the area to the image. The start moves to 0 without shortening the size.
    const std::int64_t x0 = std::max(x, 0), y0 = std::max(y, 0);
    const std::int64_t w = std::min<std::int64_t>(width, s.ImageWidth - x0);
    const std::int64_t h = std::min<std::int64_t>(height, s.ImageHeight - y0);
    if (w <= 0 || h <= 0) return;

    const int up = std::max(s.view.ViewScale.up, 1);
    const int down = std::max(s.view.ViewScale.down, 1);
    const bool magnify = up > down, reduce = up < down;
    const auto viewCount = [&](std::int64_t extent, int limit) {
        const std::int64_t v = magnify ? extent * up : reduce ? extent / down : extent;
        return std::min<std::int64_t>(v, std::max(limit, 0));
    };
    const std::int64_t n = viewCount(w, s.view.ViewSize.width);
    const std::int64_t m = viewCount(h, s.view.ViewSize.height);
    if (n <= 0 || m <= 0) return;

    const Composition c = Gather(s);
    const int step = reduce ? down : 1;
    // Image columns the view shows, and how many of them one chunk takes.
    const std::int64_t imageColumns = magnify ? (n + up - 1) / up : n;
    const int chunk = magnify ? static_cast<int>(std::clamp<std::int64_t>(kMaxExpandedPixels / up, 1, kChunk)) : kChunk;
    alignas(64) std::uint16_t v[kChunk * 4];
    // Under magnification: the chunk's pixels as words, their expansion, and that packed.
    alignas(64) std::uint32_t words[kChunk];
    alignas(64) std::uint32_t expanded[kMaxExpandedPixels + kRepeatSpare];
    alignas(64) std::uint8_t packed[kMaxExpandedPixels * 3];

    for (std::int64_t r = 0; r < m;) {
        const std::int64_t py = y0 + (magnify ? r / up : reduce ? r * down : r);
        // Under magnification one image row fills `up` view rows; it is composited once.
        const std::int64_t rows = magnify ? std::min<std::int64_t>(up - r % up, m - r) : 1;
        for (std::int64_t j0 = 0; j0 < imageColumns; j0 += chunk) {
            const int count = static_cast<int>(std::min<std::int64_t>(chunk, imageColumns - j0));
            const int px0 = static_cast<int>(x0 + j0 * step);
            ComposeChunk(c, static_cast<int>(py), px0, step, count, v);
            if (!magnify) {
                std::uint8_t* out = buffer + r * rowStep + j0 * 3;
                kToBgr()(v, count, out);
                if (c.gridSpacing != 0) DrawGrid(c.gridSpacing, static_cast<int>(py), px0, step, count, out, 3);
                continue;
            }
            kToBgrWords()(v, count, words);
            if (c.gridSpacing != 0)
                DrawGrid(c.gridSpacing, static_cast<int>(py), px0, step, count, reinterpret_cast<std::uint8_t*>(words),
                         4);
            // Each image pixel becomes `up` view pixels; expand a block, then copy it to each row.
            const std::int64_t first = j0 * up;
            const std::int64_t columns = std::min<std::int64_t>(static_cast<std::int64_t>(count) * up, n - first);
            for (std::int64_t b = 0; b < columns; b += kMaxExpandedPixels) {
                const std::int64_t block = std::min<std::int64_t>(kMaxExpandedPixels, columns - b);
                if (block == static_cast<std::int64_t>(count) * up) {
                    // The whole chunk at once: every pixel `up` times.
                    for (int i = 0; i < count; ++i)
                        RepeatWord(words[i], up, expanded + static_cast<std::ptrdiff_t>(i) * up);
                } else {
                    // View column b + k shows image pixel (b + k) / up of the chunk.
                    std::int64_t k = 0, source = b / up, repeat = b % up;
                    while (k < block) {
                        const std::int64_t run = std::min<std::int64_t>(up - repeat, block - k);
                        RepeatWord(words[source], run, expanded + k);
                        k += run;
                        ++source;
                        repeat = 0;
                    }
                }
                kPackBgr()(reinterpret_cast<const std::uint8_t*>(expanded), block, packed);
                for (std::int64_t q = 0; q < rows; ++q)
                    CopyBytes(buffer + (r + q) * rowStep + (first + b) * 3, packed,
                              static_cast<std::size_t>(block) * 3);
            }
        }
        r += rows;
    }
}

}  // namespace orv
