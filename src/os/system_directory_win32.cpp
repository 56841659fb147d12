#include <windows.h>

#include <cstring>
#include <string>

#include "os/system_directory.h"

namespace orv::os {

bool SystemDirectory(char* buffer, std::size_t size) noexcept {
    if (buffer == nullptr || size == 0) return false;
    // Into a buffer of our own first, so that the caller's stays as it was when it is too short.
    char folder[MAX_PATH + 1] = {};
    const UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder || length >= size) return false;
    std::memcpy(buffer, folder, length + 1);
    return true;
}

}  // namespace orv::os
