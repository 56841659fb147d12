#include "layers/composite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "layers/blend_arith.h"
#include "layers/blend_kinds.h"
#include "layers/blend_vector_api.h"
#include "layers/layer_table.h"

namespace orv {

namespace {

using blend::Pixel;
using blend::u32;

struct SpanArgs {
    const std::uint16_t* source;
    std::uint16_t* destination;
    int pixels;
    u32 opacity;
    bool keepAlpha;
};

// Pixels per block: the span is split into channel planes of this many pixels, so that the
// arithmetic runs on whole vectors of one channel and only the split and the join shuffle.
constexpr int kBlock = 64;

// One span under one kind, with the keep-alpha choice fixed, so that the loop bodies are
// straight-line code the compiler vectorises. No restrict: source and destination may be the
// same plane, each block being read whole before it is written.
template <int Kind, bool KeepAlpha>
[[gnu::always_inline]] inline void SpanLoop(const SpanArgs& args) {
    const u32 opacity = args.opacity;
    alignas(64) u32 sr[kBlock], sg[kBlock], sb[kBlock], sa[kBlock];
    alignas(64) u32 dr[kBlock], dg[kBlock], db[kBlock], da[kBlock];
    for (int start = 0; start < args.pixels; start += kBlock) {
        const int n = args.pixels - start < kBlock ? args.pixels - start : kBlock;
        const std::uint16_t* s = args.source + start * 4;
        std::uint16_t* d = args.destination + start * 4;
        for (std::uintptr_t line = 0; line < kBlock * 8; line += 64) {
            blend_vector::PrefetchAhead(s, blend_vector::kPrefetchAhead + line);
            blend_vector::PrefetchAhead<true>(d, blend_vector::kPrefetchAhead + line);
        }
        for (int i = 0; i < n; ++i) {
            sr[i] = s[i * 4];
            sg[i] = s[i * 4 + 1];
            sb[i] = s[i * 4 + 2];
            sa[i] = s[i * 4 + 3];
            dr[i] = d[i * 4];
            dg[i] = d[i * 4 + 1];
            db[i] = d[i * 4 + 2];
            da[i] = d[i * 4 + 3];
        }
        for (int i = 0; i < n; ++i) {
            const Pixel out = blend::CompositePixel(Kind, {sr[i], sg[i], sb[i], sa[i]}, {dr[i], dg[i], db[i], da[i]},
                                                    opacity, KeepAlpha);
            dr[i] = out.r;
            dg[i] = out.g;
            db[i] = out.b;
            da[i] = out.a;
        }
        for (int i = 0; i < n; ++i) {
            d[i * 4] = static_cast<std::uint16_t>(dr[i]);
            d[i * 4 + 1] = static_cast<std::uint16_t>(dg[i]);
            d[i * 4 + 2] = static_cast<std::uint16_t>(db[i]);
            d[i * 4 + 3] = static_cast<std::uint16_t>(da[i]);
        }
    }
}

template <int Kind>
void CompositeSpanOfKind(const SpanArgs& args) {
    if (args.keepAlpha)
        SpanLoop<Kind, true>(args);
    else
        SpanLoop<Kind, false>(args);
}

using SpanFunction = void (*)(const SpanArgs&);

// The loop of every kind, in kind order.
template <std::size_t... K>
constexpr std::array<SpanFunction, sizeof...(K)> SpanLoops(std::index_sequence<K...>) {
    return {&CompositeSpanOfKind<static_cast<int>(K)>...};
}
constexpr auto kCompositeSpans = SpanLoops(std::make_index_sequence<kBlendKindCount>());

// Pixels per block of a masked span.
constexpr int kMaskedBlock = 256;

// The source pixels with each alpha scaled by the mask pixel's grey, as the merge reads them:
// the vector loop, and the pixels it leaves one by one.
void MaskSourceAlpha(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* masked) {
    for (int i = blend_vector::MaskAlphasVector(source, mask, pixels, masked); i < pixels; ++i) {
        masked[i * 4] = source[i * 4];
        masked[i * 4 + 1] = source[i * 4 + 1];
        masked[i * 4 + 2] = source[i * 4 + 2];
        masked[i * 4 + 3] = static_cast<std::uint16_t>(
            blend::MaskedAlpha(source[i * 4 + 3], mask[i * 4], mask[i * 4 + 1], mask[i * 4 + 2]));
    }
}

void UnmaskedSpan(int kind, const std::uint16_t* source, std::uint16_t* destination, int pixels, std::uint32_t opacity,
                  bool keepAlpha, bool opaqueDestination) {
    const int done = blend_vector::CompositeSpanVector(
        {kind, source, destination, pixels, opacity, keepAlpha, opaqueDestination && keepAlpha});
    if (done < pixels)
        kCompositeSpans[static_cast<std::size_t>(kind)](
            SpanArgs{source + done * 4, destination + done * 4, pixels - done, opacity, keepAlpha});
}

}  // namespace

void CompositeSpan(int kind, const std::uint16_t* source, const std::uint16_t* mask, std::uint16_t* destination,
                   int pixels, std::uint32_t opacity, bool keepAlpha, bool opaqueDestination) {
    if (kind < 0 || kind >= kBlendKindCount) kind = 0;
    if (mask == nullptr) {
        UnmaskedSpan(kind, source, destination, pixels, opacity, keepAlpha, opaqueDestination);
        return;
    }
    // A layer mask only scales the source alphas: block by block they are scaled into a copy,
    // read whole before the block is written (the mask or the source may be the destination),
    // and the copy goes through the unmasked loops.
    alignas(64) std::uint16_t masked[kMaskedBlock * 4];
    for (int start = 0; start < pixels; start += kMaskedBlock) {
        const int n = std::min(kMaskedBlock, pixels - start);
        MaskSourceAlpha(source + start * 4, mask + start * 4, n, masked);
        UnmaskedSpan(kind, masked, destination + start * 4, n, opacity, keepAlpha, opaqueDestination);
    }
}

void CompositeLayer(ConstPlane64 source, int x0, int y0, int width, int height, ConstPlane64 maskLayer,
                    Plane64 destination, int kind, int maskMode, int opacity, std::uint8_t keepAlpha) {
    if (source.empty() || destination.empty() || width <= 0 || height <= 0) return;
    const bool masked = maskMode == kMaskModeLayerMask && !maskLayer.empty();
    // Clip the area to every plane it reads or writes; 64-bit sums so no int overflows.
    std::int64_t xa = std::max(x0, 0), ya = std::max(y0, 0);
    std::int64_t xb = std::min<std::int64_t>({std::int64_t{x0} + width, source.width, destination.width});
    std::int64_t yb = std::min<std::int64_t>({std::int64_t{y0} + height, source.height, destination.height});
    if (masked) {
        xb = std::min<std::int64_t>(xb, maskLayer.width);
        yb = std::min<std::int64_t>(yb, maskLayer.height);
    }
    if (xa >= xb || ya >= yb) return;
    const auto clampedOpacity = static_cast<std::uint32_t>(std::clamp(opacity, 0, 256));
    for (std::int64_t y = ya; y < yb; ++y) {
        const int row = static_cast<int>(y);
        CompositeSpan(kind, source.row(row) + xa * 4, masked ? maskLayer.row(row) + xa * 4 : nullptr,
                      destination.row(row) + xa * 4, static_cast<int>(xb - xa), clampedOpacity, keepAlpha != 0, false);
    }
}

ConstPlane64 ImageAreaOf(const EngineState& s, const LayerSlot& slot) {
    if (!s.ImageExists || s.ImagePixels() == 0 || !PlaneCoversImage(s, slot)) return {};
    return {slot.Pixels.data(), s.ImageWidth, s.ImageHeight, s.RowLength};
}

Plane64 ImageAreaOf(const EngineState& s, LayerSlot& slot) {
    if (!s.ImageExists || s.ImagePixels() == 0 || !PlaneCoversImage(s, slot)) return {};
    return {slot.Pixels.data(), s.ImageWidth, s.ImageHeight, s.RowLength};
}

LayerMaskChoice LayerMaskFor(const EngineState& s, int layer) {
    // Unsigned, so that no negative number selects a mask.
    const auto above = static_cast<unsigned>(layer) + 1u;
    if (static_cast<unsigned>(layer) >= static_cast<unsigned>(s.layers.TopLayer) || above >= kLayerSlots) return {};
    const LayerSlot& m = s.layers.Layers[above];
    if (!IsKind(m.BlendKind, BlendKind::LayerMask) || m.Visible == 0) return {};
    const ConstPlane64 plane = ImageAreaOf(s, m);
    if (plane.empty()) return {};
    return {plane, kMaskModeLayerMask};
}

namespace {

void MergeOnto(EngineState& s, int layer, Plane64 destination) {
    LayerSlot* slot = SlotOrNone(s, layer);
    if (slot == nullptr || destination.empty()) return;
    const ConstPlane64 source = ImageAreaOf(s, static_cast<const LayerSlot&>(*slot));
    if (source.empty()) return;
    const LayerMaskChoice mask = LayerMaskFor(s, layer);
    CompositeLayer(source, 0, 0, s.ImageWidth, s.ImageHeight, mask.plane, destination, slot->BlendKind, mask.maskMode,
                   slot->Opacity, 0);
}

}  // namespace

void MergeLayer(EngineState& s, int layer, int targetLayer) {
    LayerSlot* target = SlotOrNone(s, targetLayer);
    if (target == nullptr) return;
    MergeOnto(s, layer, ImageAreaOf(s, *target));
}

void MergeLayerInto(EngineState& s, int layer, std::uint16_t* plane) {
    if (plane == nullptr || !s.ImageExists || s.ImagePixels() == 0) return;
    MergeOnto(s, layer, Plane64{plane, s.ImageWidth, s.ImageHeight, s.RowLength});
}

}  // namespace orv
