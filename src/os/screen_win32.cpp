/*
 * Asks Windows directly for the primary monitor's size and a window's client corner; x and y keep
 * their values on failure.
 */
#include <windows.h>

#include "os/screen.h"

namespace orv::os {

ScreenSize PrimaryScreenSize() noexcept { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

bool ClientOriginOnScreen(void* window, int& x, int& y) noexcept {
    POINT origin{0, 0};
    if (ClientToScreen(static_cast<HWND>(window), &origin) == 0) return false;
    x = origin.x;
    y = origin.y;
    return true;
}

}  // namespace orv::os
