// The paint layer: a scratch RGBA64 plane outside the layer table that dabs paint into while
// it exists, shown above the current layer and merged into a layer when the host decides.
#pragma once

#include "engine/engine_state.h"

namespace orv {

// Makes the plane when there is none (cleared, image-sized), stores the options and returns
// the blend kind of the name. A name of 50 or more characters (or none) keeps the stored
// name; the kind still comes from the lookup. Without an image no plane is made.
int CreatePaintLayer(EngineState& s, int opacityPercent, const char* name);
void ClearPaintLayer(EngineState& s);
void DeletePaintLayer(EngineState& s);
// Composites the paint layer over slot `layer` with its kind and opacity (with the layer
// mask above it, when visible) and clears it. Nothing without a paint layer or a target
// plane of the image's size.
void MergePaintLayer(EngineState& s, int layer);
// Softens the alpha rim: high bytes of 240 and more become opaque, the rest take the blurred
// alpha. Throws on a failure the caller reports.
void BlurPaintLayerAlpha(EngineState& s);

}  // namespace orv
