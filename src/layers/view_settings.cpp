/*
 * Plain assignments into the ViewState the caller passes; no argument is range-checked, and the
 * switches are cut to a byte, so 1 stores 1 while 256 stores 0 and reads as off.
 */
#include "layers/view_settings.h"

#include <cstdint>

namespace orv {

void SetScale(ViewState& v, int up, int down) { v.ViewScale = {up, down}; }
void SetOffset(ViewState& v, int x, int y) { v.ViewOffset = {x, y}; }
void SetViewSize(ViewState& v, int width, int height) { v.ViewSize = {width, height}; }
void SetTracingMode(ViewState& v, int on) { v.TracingMode = static_cast<std::uint8_t>(on); }
void DisplayMask(ViewState& v, int on) { v.MaskDisplay = static_cast<std::uint8_t>(on); }
void SetGrid(ViewState& v, int on) { v.GridOn = static_cast<std::uint8_t>(on); }
void SetGridSpacing(ViewState& v, int spacing) { v.GridSpacing = spacing; }

}  // namespace orv
