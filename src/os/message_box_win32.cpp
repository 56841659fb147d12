/*
 * Shows the message through MessageBoxA, which blocks until the user closes the box.
 */
#include <windows.h>

#include "os/message_box.h"

namespace orv::os {

void ShowMessageBox(void* parent, const char* text, const char* title) noexcept {
    MessageBoxA(static_cast<HWND>(parent), text != nullptr ? text : "", title != nullptr ? title : "", MB_OK);
}

}  // namespace orv::os
