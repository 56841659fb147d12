#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "os/tablet_driver.h"

namespace orv::os {

namespace {

// liborvcore-wintab.so in the folder of the object that holds this function (the shared
// engine, or the program a static engine is linked into); false when that does not fit.
bool ProviderBesideEngine(char* path, std::size_t size) noexcept {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ProviderBesideEngine), &info) == 0 || info.dli_fname == nullptr) return false;
    const char* slash = std::strrchr(info.dli_fname, '/');
    if (slash == nullptr) return false;
    const std::size_t folder = static_cast<std::size_t>(slash - info.dli_fname) + 1;
    const std::size_t name = std::strlen(kTabletProviderName);
    if (folder + name + 1 > size) return false;
    std::memcpy(path, info.dli_fname, folder);
    std::memcpy(path + folder, kTabletProviderName, name + 1);
    return true;
}

}  // namespace

void* LoadTabletDriver() noexcept {
    const char* chosen = secure_getenv(kTabletLibrarySetting);
    if (chosen != nullptr && chosen[0] != '\0') return dlopen(chosen, RTLD_NOW | RTLD_LOCAL);
    char beside[4096];
    if (ProviderBesideEngine(beside, sizeof beside) && access(beside, F_OK) == 0) {
        if (void* library = dlopen(beside, RTLD_NOW | RTLD_LOCAL)) return library;
    }
    return dlopen(kTabletProviderName, RTLD_NOW | RTLD_LOCAL);
}

void* FindTabletDriverEntry(void* library, const char* name, int /*ordinal*/) noexcept {
    if (library == nullptr || name == nullptr) return nullptr;
    return dlsym(library, name);
}

std::uint32_t SetLoaderErrorMode(std::uint32_t /*mode*/) noexcept { return 0; }

}  // namespace orv::os
