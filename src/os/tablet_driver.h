// Loading the tablet library at run time and finding its entries.
//
// Linux: the library is, in this order, the path in the environment setting
// ORV_TABLET_LIBRARY (when set and not empty; ignored in set-user-id programs),
// liborvcore-wintab.so in the folder of the library holding the engine, then
// liborvcore-wintab.so through the loader's search path. Linux libraries carry no ordinals,
// so entries are found by name. The error mode does not exist on Linux: loading shows no
// dialog there anyway.
//
// Windows: LoadLibraryA("Wintab32.dll") with the system's search order for libraries (the
// host's folder, the system folders, the path), entries found by ordinal where one is given,
// else by name (GetProcAddress), and SetErrorMode.
#pragma once

#include <cstdint>

namespace orv::os {

#if defined(_WIN32)
// The library's name, searched in the system's order.
inline constexpr const char* kTabletLibraryName = "Wintab32.dll";
#else
// Name of the environment setting that points the engine at another tablet library.
inline constexpr const char* kTabletLibrarySetting = "ORV_TABLET_LIBRARY";
// The provider's file name, installed beside the engine's library.
inline constexpr const char* kTabletProviderName = "liborvcore-wintab.so";
#endif

// The library's handle, or null when it cannot be loaded (never throws).
void* LoadTabletDriver() noexcept;

// The entry `ordinal` (when not 0 and the platform has ordinals), otherwise the entry named
// `name`; null when the library has none. `library` must be a handle LoadTabletDriver gave.
void* FindTabletDriverEntry(void* library, const char* name, int ordinal) noexcept;

// Sets the loader's error mode and returns the previous one (0 and no effect on Linux).
// Windows: SetErrorMode; its modes fit 16 bits.
std::uint32_t SetLoaderErrorMode(std::uint32_t mode) noexcept;

}  // namespace orv::os
