/*
 * Averages the three colour channels of a layer into one byte per image pixel, held in the engine
 * state until it is replaced or dropped.
 */
#include "layers/texture.h"

#include "engine/error.h"
#include "layers/layer_table.h"

namespace orv {

void CreateTexture(EngineState& s, int layer) {
    LayerSlot* slot = SlotOrNone(s, layer);
    if (slot == nullptr || !PlaneCoversImage(s, *slot)) return;
    try {
        const std::size_t n = s.ImagePixels();
        if (!s.tip.Texture || s.tip.Texture.size() != n) s.tip.Texture = kit::Buffer<std::uint8_t>::Allocate(n);
        const std::uint16_t* p = slot->Pixels.data();
        std::uint8_t* t = s.tip.Texture.data();
        for (std::size_t i = 0; i < n; ++i, p += 4) {
            std::uint32_t v = ((static_cast<std::uint32_t>(p[0]) + p[1] + p[2]) / 3) >> 8;
            // Black comes out as 0 and is raised to 4, for which TextureCoverage still gives 2047
            // instead of no weight.
            if (v > 250) v = 250;
            if (v < 4) v = 4;
            t[i] = static_cast<std::uint8_t>(v);
        }
    } catch (...) {
        SetLastError(s, ORV_EXCPT(CreateTexture));
    }
}

void DeleteTexture(EngineState& s) { s.tip.Texture.reset(); }

}  // namespace orv
