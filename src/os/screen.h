// The screen's size and where a host window sits on it.
//
// Linux: the engine has no display connection of its own. The screen size is the preferred
// mode of the first connected display output the kernel lists (/sys/class/drm/*/modes), else
// the first frame buffer's size (/sys/class/graphics/fb0/virtual_size), else 1920 x 1080.
// A host window handle means nothing to the engine there: a client area's origin is taken
// to be the screen's (0, 0).
//
// Windows: GetSystemMetrics (SM_CXSCREEN, SM_CYSCREEN) and ClientToScreen.
#pragma once

namespace orv::os {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The primary screen's size in pixels (never throws; never 0 on Linux, 0 on Windows when
// the system does not tell).
ScreenSize PrimaryScreenSize() noexcept;

// Screen position of the window's client-area origin: true and the position, or false.
bool ClientOriginOnScreen(void* window, int& x, int& y) noexcept;

#if defined(__linux__)
// The first "WIDTHxHEIGHT" of a connected output under `drmFolder`, else of the frame
// buffer file `framebufferSize` ("WIDTH,HEIGHT"); {0, 0} when neither tells (for tests).
ScreenSize ReadScreenSize(const char* drmFolder, const char* framebufferSize) noexcept;
#endif

}  // namespace orv::os
