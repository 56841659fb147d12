// Shapes, smooth text and gradients drawn on the current layer through its 8-bit working
// copy and loaded back through the mask.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

enum class GradientShape { Linear, Radial };

// "Linear" (exactly) is linear; every other name is radial.
GradientShape FindGradientShape(const char* name);

// An opacity percentage as the kit takes it: the single-precision opacity x 0.01.
double ShapeOpacity(int percent);

void DrawRectangle(EngineState& s, int c1, int c2, int c3, int x1, int y1, int x2, int y2, int opacity);
void DrawEllipse(EngineState& s, int c1, int c2, int c3, int x1, int y1, int x2, int y2, int opacity);
void DrawText(EngineState& s, int c1, int c2, int c3, int x, int y, const char* text, const char* font, int pixelSize);

// colours: four colours of three values each; count 0 and 1 fade colour 1 from and to
// transparency, 2..4 spread that many colours evenly.
void DrawGradient(EngineState& s, const int (&colours)[4][3], int count, int x1, int y1, int x2, int y2,
                  const char* mode);

}  // namespace orv
