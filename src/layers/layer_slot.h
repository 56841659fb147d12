// The layer slot record and the layer table.
//
// A slot holds an RGBA64 plane (four unsigned 16-bit channels R, G, B, A per pixel; row y at
// element y * RowLength) with its size and options. Slot 0 is the tracing image, slot 1 the
// background, slots 2..63 the composited layers. The paint layer and the blend buffer are
// records of the same shape outside the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "kit/buffer.h"
#include "kit/image_view.h"

namespace orv {

inline constexpr int kLayerSlots = 64;
inline constexpr int kBlendNameLength = 50;  // field size; names of 50 or more are not stored

struct LayerSlot {
    kit::Buffer<std::uint16_t> Pixels;  // 4 values per pixel; absent means the slot is empty
    int Width = 0;
    int Height = 0;
    int RowLength = 0;  // Width * 4
    std::uint8_t Visible = 0;
    std::uint8_t AlphaLock = 0;
    std::uint16_t Opacity = 0;  // 0..256, 256 = 100 %
    char BlendName[kBlendNameLength] = {};
    int BlendKind = 0;

    bool HasPlane() const noexcept { return Pixels.present(); }
    // Whole pixels the plane can hold, whatever Width and Height say now.
    std::size_t PixelCapacity() const noexcept { return Pixels.size() / 4; }
};

inline bool IsLayerNumber(int layer) noexcept { return layer >= 0 && layer < kLayerSlots; }

struct LayerState {
    std::array<LayerSlot, kLayerSlots> Layers;
    int CurrentLayer = 0;
    LayerSlot* CurrentSlot = nullptr;  // always &Layers[CurrentLayer] once ORV_SetLayer ran
    int TopLayer = 0;                  // highest occupied slot 1..63, recomputed by the options setter
    int TraceSlot = 0;                 // always slot 0
};

}  // namespace orv
