/*
 * Keeps the table of layer slots: makes and drops their planes, picks the current one, swaps
 * records, sets options and rewrites alphas. Calls that take a layer number resolve it through
 * SlotOrNone and do nothing, or return 0, when it is out of range. Whole-plane rewrites go through
 * one walker bounded by the slot's own size, while work on the image area first asks
 * PlaneCoversImage. SetLayer and SetLayerOptions also share the tip texture of Texturize3 layers,
 * so both drop the old one before they build another.
 */
#include "layers/layer_table.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "history/undo.h"
#include "layers/blend_kinds.h"
#include "layers/texture.h"
#include "layers/transfer.h"

namespace orv {

// Compares pixel counts, not shapes: a 200 x 50 slot passes for a 100 x 100 image, both being
// 10000 pixels. Code relying on this must step by the image's RowLength, not the slot's.
bool PlaneCoversImage(const EngineState& s, const LayerSlot& slot) {
    return slot.HasPlane() && slot.PixelCapacity() >= s.ImagePixels();
}

LayerSlot* SlotOrNone(EngineState& s, int layer) {
    return IsLayerNumber(layer) ? &s.layers.Layers[static_cast<std::size_t>(layer)] : nullptr;
}

// CurrentSlot starts null and is set by SetLayer, hence the null test before the plane is looked
// at.
LayerSlot* CurrentImageSlot(EngineState& s) {
    LayerSlot* slot = s.layers.CurrentSlot;
    return slot != nullptr && PlaneCoversImage(s, *slot) ? slot : nullptr;
}

namespace {

// Walks the slot's own rows, calling f on each pixel's four values.
template <class F>
void ForEachSlotPixel(LayerSlot& slot, F f) {
    if (!slot.HasPlane() || slot.Width <= 0 || slot.Height <= 0) return;
    const std::size_t pixels = static_cast<std::size_t>(slot.Width) * static_cast<std::size_t>(slot.Height);
    if (pixels > slot.PixelCapacity()) return;  // size and plane disagree: touch nothing
    std::uint16_t* p = slot.Pixels.data();
    for (std::size_t i = 0; i < pixels; ++i) f(p + i * 4);
}

}  // namespace

int CreateLayer(EngineState& s, int layer, int width, int height) {
    LayerSlot* slot = SlotOrNone(s, layer);
    if (slot == nullptr) return 0;
    // A negative size leaves the slot as it was, unlike a size too large, which empties it.
    if (width < 0 || height < 0) return 0;
    // A size too large to count fails as an allocation does, and leaves the slot empty too;
    // so does a row whose length in values does not fit RowLength (2^29 pixels or more, which
    // a 32-bit build could not allocate either).
    std::size_t values = 0;
    try {
        if (width > std::numeric_limits<int>::max() / 4) throw std::bad_alloc();
        values = kit::ElementCount(width, height, 4);
    } catch (const std::bad_alloc&) {
        slot->Pixels.reset();
        throw;
    }
    const std::size_t pixels = values / 4;
    // A plane that is already there is reused; one of another size is made anew, so that
    // the slot's size always describes its plane.
    if (slot->HasPlane() && slot->PixelCapacity() != pixels) slot->Pixels.reset();
    // The size is written before the allocation, which may throw, so HasPlane and not Width tells
    // whether a slot is occupied.
    slot->Width = width;
    slot->Height = height;
    slot->RowLength = width * 4;
    if (!slot->HasPlane()) slot->Pixels = kit::Buffer<std::uint16_t>::Allocate(values);
    std::uint16_t* p = slot->Pixels.data();
    // A reused plane is cleared too: every pixel becomes white with alpha 0.
    for (std::size_t i = 0; i < values; i += 4) {
        p[i] = 0xFFFF;
        p[i + 1] = 0xFFFF;
        p[i + 2] = 0xFFFF;
        p[i + 3] = 0;
    }
    return 1;
}

// Only the plane goes; the size, options and blend kind stay in the record.
void DeleteLayer(EngineState& s, int layer) {
    LayerSlot* slot = SlotOrNone(s, layer);
    if (slot == nullptr) return;
    slot->Pixels.reset();
}

void SetLayer(EngineState& s, int layer) {
    LayerSlot* chosen = SlotOrNone(s, layer);
    if (chosen == nullptr) return;
    LayerState& L = s.layers;
    if (IsKind(chosen->BlendKind, BlendKind::Texturize3) && s.tip.Texture) DeleteTexture(s);
    if (layer != L.CurrentLayer && IsLayerNumber(L.CurrentLayer)) {
        const LayerSlot& leaving = L.Layers[static_cast<std::size_t>(L.CurrentLayer)];
        // Runs after the deletion above, so that moving from one Texturize3 layer to another ends
        // with the texture of the layer being left.
        if (leaving.Visible != 0 && IsKind(leaving.BlendKind, BlendKind::Texturize3)) CreateTexture(s, L.CurrentLayer);
    }
    L.CurrentSlot = chosen;
    L.CurrentLayer = layer;
    SaveUndoBackBuffer(s, layer);
}

// The records trade places, but CurrentSlot and CurrentLayer still name the same position, which
// now holds the other contents.
void SwapLayers(EngineState& s, int a, int b) {
    LayerSlot* sa = SlotOrNone(s, a);
    LayerSlot* sb = SlotOrNone(s, b);
    if (sa == nullptr || sb == nullptr || sa == sb) return;
    std::swap(*sa, *sb);
}

// The last occupied slot wins and gaps do not stop the search: planes in 3 and 7 give 7, none
// gives 1.
void RecomputeTopLayer(EngineState& s) {
    s.layers.TopLayer = 1;
    for (int i = 1; i < kLayerSlots; ++i)
        if (s.layers.Layers[static_cast<std::size_t>(i)].HasPlane()) s.layers.TopLayer = i;
}

void SetLayerOptions(EngineState& s, int layer, int visible, int alphaLock, int opacityPercent, const char* name) {
    LayerSlot* slot = SlotOrNone(s, layer);
    if (slot == nullptr) return;
    // Tests the old kind, so it must run before BlendKind is replaced below.
    if (IsKind(slot->BlendKind, BlendKind::Texturize3) && s.tip.Texture) DeleteTexture(s);
    slot->Visible = static_cast<std::uint8_t>(visible);
    slot->AlphaLock = static_cast<std::uint8_t>(alphaLock);
    // Truncated toward zero, then kept to 16 bits; any int argument stays in range.
    slot->Opacity = static_cast<std::uint16_t>(static_cast<std::int64_t>(opacityPercent * 2.56));
    std::memset(slot->BlendName, 0, sizeof slot->BlendName);
    if (name != nullptr) {
        const std::size_t n = strnlen(name, kBlendNameLength);
        // At most 49 characters are copied over the zeroed field, so a terminator remains.
        if (n < kBlendNameLength) std::memcpy(slot->BlendName, name, n);
    }
    // Looked up from the argument, not the stored copy, which stays empty for a name too long.
    slot->BlendKind = BlendKindOfName(name);
    RecomputeTopLayer(s);
    if (layer != s.layers.CurrentLayer && slot->Visible != 0 && IsKind(slot->BlendKind, BlendKind::Texturize3))
        CreateTexture(s, layer);
}

void SetLayerAlpha(LayerSlot& slot, std::uint16_t alpha) {
    ForEachSlotPixel(slot, [alpha](std::uint16_t* p) { p[3] = alpha; });
}

// Moves the opacity into the alphas: at 128, alpha 65535 becomes 32767; at 256 nothing changes.
void NormalizeLayerAlpha(LayerSlot& slot) {
    const std::uint32_t opacity = slot.Opacity;
    ForEachSlotPixel(slot, [opacity](std::uint16_t* p) { p[3] = static_cast<std::uint16_t>((p[3] * opacity) >> 8); });
    slot.Opacity = 256;
}

void InvertAlpha(LayerSlot& slot) {
    ForEachSlotPixel(slot, [](std::uint16_t* p) { p[3] = static_cast<std::uint16_t>(0xFFFF - p[3]); });
}

void InvertAlphaRGBA32(std::uint8_t* buffer, std::size_t pixels) {
    if (buffer == nullptr) return;
    for (std::size_t i = 0; i < pixels; ++i) buffer[i * 4 + 3] = static_cast<std::uint8_t>(255 - buffer[i * 4 + 3]);
}

// Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535.
void SetColorAlpha(EngineState& s, int red, int green, int blue) {
    LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr) return;
    // Kept to 16 bits; unsigned so that no host value can overflow.
    const auto r = static_cast<std::uint16_t>(static_cast<std::uint32_t>(red) * 257u);
    const auto g = static_cast<std::uint16_t>(static_cast<std::uint32_t>(green) * 257u);
    const auto b = static_cast<std::uint16_t>(static_cast<std::uint32_t>(blue) * 257u);
    std::uint16_t* p = slot->Pixels.data();
    const std::size_t n = s.ImagePixels();
    for (std::size_t i = 0; i < n; ++i, p += 4) {
        // Below 256 the alpha's high byte is zero; such pixels take the colour and become fully
        // transparent.
        if (p[3] < 256) {
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 0;
        }
    }
}

int SetInNewRGBA(EngineState& s) {
    const StagingImage& img = s.NewRGBA;
    if (!img.pixels || img.width <= 0 || img.height <= 0) return 0;
    // The row stride is in bytes, widened before the multiplication so that it is not computed in
    // int.
    return LoadRGBA32Layer(s, img.pixels.data(), static_cast<std::ptrdiff_t>(img.width) * 4, s.layers.CurrentLayer,
                           img.width, img.height, 1);
}

}  // namespace orv
