// The setters of the view members. Each stores its arguments and nothing else; the render
// reads them at its next call.
#pragma once

#include "layers/view_state.h"

namespace orv {

void SetScale(ViewState& v, int up, int down);
void SetOffset(ViewState& v, int x, int y);
void SetViewSize(ViewState& v, int width, int height);
// On/off switches keep the low byte of their argument.
void SetTracingMode(ViewState& v, int on);
void DisplayMask(ViewState& v, int on);
void SetGrid(ViewState& v, int on);
void SetGridSpacing(ViewState& v, int spacing);

}  // namespace orv
