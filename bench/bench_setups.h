// The dab canvas that the paint benchmarks share.
#pragma once

#include "api/engine_instance.h"
#include "orvcore.h"

namespace orv::bench {

// A fresh engine with one white side x side layer and a disc tool of the given size and
// softness, grit and blend strength, at full opacity, in one colour.
inline void MakeDabCanvas(int side, int size, int softness, int grit, int density, int blend) {
    orv::api::ResetEngineForTests();
    ORV_CreateImage(nullptr, side, side, 128, 0);
    ORV_CreateLayer(1, side, side);
    ORV_SetLayerOptions(1, 1, 0, 100, "Normal");
    ORV_SetLayer(1);
    ORV_Clear(255, 255, 255, 255);
    ORV_SetSize(size);
    ORV_SetTool(1.0f, grit, 200, 200, softness, 0, 4, blend, 0, blend != 0 ? 1 : 0, 0, 0, 0, "", "", 0);
    ORV_SetAlpha(100);
    ORV_SetDensity(density);
    ORV_SetColor(40, 90, 200);
}

}  // namespace orv::bench
