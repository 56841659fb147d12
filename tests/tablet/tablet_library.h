// Pointing the engine's loading of the tablet library at a test library, for one scope.
//
// Linux: the environment setting ORV_TABLET_LIBRARY names the file. Windows: the engine loads
// "Wintab32.dll" in the system's search order, so the file's folder joins the DLL search path
// (SetDllDirectoryA): the file must be named Wintab32.dll, and a path to a missing file
// points at a folder that holds none. Once loaded, a library stays loaded (Windows hands out
// the loaded Wintab32.dll again whatever the search path says; each test is a process of its
// own under ctest).
#pragma once

#include <optional>
#include <string>

#include "os/tablet_driver.h"
#include "support/scratch_dir.h"
#include "test_wintab.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace orv::test {

class ScopedTabletLibrary {
  public:
    explicit ScopedTabletLibrary(const std::string& library) {
#if defined(_WIN32)
        const auto slash = library.find_last_of("/\\");
        SetDllDirectoryA(slash == std::string::npos ? "." : library.substr(0, slash).c_str());
#else
        setting_.emplace(os::kTabletLibrarySetting, library);
#endif
    }
    ~ScopedTabletLibrary() {
#if defined(_WIN32)
        SetDllDirectoryA(nullptr);
#endif
    }
    ScopedTabletLibrary(const ScopedTabletLibrary&) = delete;
    ScopedTabletLibrary& operator=(const ScopedTabletLibrary&) = delete;

  private:
#if !defined(_WIN32)
    std::optional<ScopedEnv> setting_;
#endif
};

// What the test library at `library`, which the engine has loaded, has been asked; null when
// it is not loaded.
inline const TestWinTabReport* LoadedTestLibraryReport(const std::string& library) {
    using GetReport = const TestWinTabReport* (*)();
#if defined(_WIN32)
    (void)library;
    const HMODULE module = GetModuleHandleA(os::kTabletLibraryName);
    if (module == nullptr) return nullptr;
    const auto get =
        reinterpret_cast<GetReport>(reinterpret_cast<void*>(GetProcAddress(module, "TestWinTabGetReport")));
#else
    void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr) return nullptr;
    const auto get = reinterpret_cast<GetReport>(dlsym(module, "TestWinTabGetReport"));
    dlclose(module);
#endif
    return get != nullptr ? get() : nullptr;
}

}  // namespace orv::test
