// The system's own folder of shared files.
//
// Linux: "/usr/share", where the files the Windows directory holds for programs (fonts,
// sounds, cursors and icons, help) live.
//
// Windows: the Windows directory (GetWindowsDirectoryA).
#pragma once

#include <cstddef>

namespace orv::os {

// Writes the folder, zero-terminated, into buffer (size characters) and returns true; returns
// false and leaves the buffer as it was when it does not fit or buffer is null.
bool SystemDirectory(char* buffer, std::size_t size) noexcept;

}  // namespace orv::os
