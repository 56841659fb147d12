/*
 * Copies the primary monitor's pixels through a GDI memory bitmap into a buffer that the caller's
 * callback supplies, reordering them as opaque R, G, B, A bytes. The callback runs only after the
 * blit has succeeded, so an earlier failure never asks it for memory; a null from it makes the
 * capture fail.
 */
#include <windows.h>

#include <cstring>

#include "os/screen_capture.h"

namespace orv::os {

bool CaptureScreen(const ScreenDestination& destination) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) return false;
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return false;
    bool captured = false;
    HDC memory = CreateCompatibleDC(screen);
    // A top-down 32-bit section: rows of B, G, R, x in the order the picture wants them.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = memory != nullptr ? CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (section != nullptr && bits != nullptr) {
        HGDIOBJ previous = SelectObject(memory, section);
        if (BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != 0) {
            // GDI may batch its calls, so the blit has to be finished before the section's memory
            // is read directly.
            GdiFlush();
            if (std::uint8_t* out = destination(width, height)) {
                const auto* in = static_cast<const std::uint8_t*>(bits);
                const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
                for (std::size_t i = 0; i < pixels; ++i, in += 4, out += 4) {
                    out[0] = in[2];
                    out[1] = in[1];
                    out[2] = in[0];
                    // A BI_RGB pixel's fourth byte carries no alpha, so it is not copied.
                    out[3] = 255;
                }
                captured = true;
            }
        }
        // A bitmap cannot be deleted while selected into a device context, so the old one goes
        // back first.
        SelectObject(memory, previous);
    }
    if (section != nullptr) DeleteObject(section);
    if (memory != nullptr) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return captured;
}

}  // namespace orv::os
