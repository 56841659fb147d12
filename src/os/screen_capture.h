// The whole screen as a picture.
//
// On Linux it is the root window of the X11 display DISPLAY names (every monitor of that
// screen), read with GetImage in bands of rows. Screens of 15, 16, 24 and 32 bits a pixel in
// either byte order are read through the root visual's colour masks.
//
// On Windows it is the primary screen, of GetSystemMetrics' size, copied from the screen's
// device context with BitBlt into a 32-bit DIB section.
#pragma once

#include <cstdint>
#include <functional>

namespace orv::os {

// Gives the memory a width x height RGBA32 picture goes into (packed rows, top row first), or
// null to give up.
using ScreenDestination = std::function<std::uint8_t*(int width, int height)>;

// Writes the screen into the memory `destination` gives, every alpha 255. False when there is
// no display, the screen's pixel format is not one of those above, the destination gave none,
// or the server failed part-way (the destination then holds part of the screen).
bool CaptureScreen(const ScreenDestination& destination);

}  // namespace orv::os
