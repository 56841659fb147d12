#include <windows.h>

#include "os/tablet_driver.h"

namespace orv::os {

void* LoadTabletDriver() noexcept { return reinterpret_cast<void*>(LoadLibraryA(kTabletLibraryName)); }

void* FindTabletDriverEntry(void* library, const char* name, int ordinal) noexcept {
    if (library == nullptr) return nullptr;
    // An ordinal is a number of 16 bits passed in the place of the name.
    const char* lookup = ordinal > 0 && ordinal <= 0xFFFF ? MAKEINTRESOURCEA(ordinal) : name;
    if (lookup == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), lookup));
}

std::uint32_t SetLoaderErrorMode(std::uint32_t mode) noexcept { return SetErrorMode(mode); }

}  // namespace orv::os
