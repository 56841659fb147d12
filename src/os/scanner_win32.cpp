#include <windows.h>

#include <new>

#include "os/scanner.h"

namespace orv::os {

namespace {

using IsAvailableEntry = int(__stdcall*)();
using SelectSourceEntry = int(__stdcall*)(HWND);
using AcquireEntry = HANDLE(__stdcall*)(HWND, unsigned);
using FreeEntry = void(__stdcall*)(HANDLE);

// The scanner library's four entries, bound by ordinal; all null until the library loads with
// every one of them.
struct ScannerLibrary {
    IsAvailableEntry isAvailable = nullptr;    // 26
    SelectSourceEntry selectSource = nullptr;  // 38
    AcquireEntry acquire = nullptr;            // 2
    FreeEntry free = nullptr;                  // 17
    bool bound() const noexcept { return isAvailable != nullptr; }
};

template <class Entry>
Entry ByOrdinal(HMODULE library, int ordinal) {
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal))));
}

// The library, loaded at the first call that finds it and kept for the life of the process.
const ScannerLibrary& Library() {
    static ScannerLibrary library;
    if (library.bound()) return library;
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryA("EZTW32.dll");
    SetErrorMode(previous);
    if (module == nullptr) return library;
    ScannerLibrary bound;
    bound.isAvailable = ByOrdinal<IsAvailableEntry>(module, 26);
    bound.selectSource = ByOrdinal<SelectSourceEntry>(module, 38);
    bound.acquire = ByOrdinal<AcquireEntry>(module, 2);
    bound.free = ByOrdinal<FreeEntry>(module, 17);
    if (bound.isAvailable == nullptr || bound.selectSource == nullptr || bound.acquire == nullptr ||
        bound.free == nullptr) {
        FreeLibrary(module);
        return library;
    }
    library = bound;
    return library;
}

// A DIB handed over in global memory, released through the library.
class NativePicture {
  public:
    NativePicture(HANDLE handle, FreeEntry release) : handle_(handle), release_(release) {}
    ~NativePicture() {
        if (handle_ != nullptr) release_(handle_);
    }
    NativePicture(const NativePicture&) = delete;
    NativePicture& operator=(const NativePicture&) = delete;
    HANDLE handle() const noexcept { return handle_; }

  private:
    HANDLE handle_;
    FreeEntry release_;
};

}  // namespace

bool ScannerAvailable() {
    const ScannerLibrary& library = Library();
    return library.bound() && library.isAvailable() != 0;
}

std::string PreferredScanner() { return {}; }

std::optional<std::string> OpenScannerSource(const std::string& /*device*/) {
    const ScannerLibrary& library = Library();
    if (!library.bound() || library.selectSource(nullptr) == 0) return std::nullopt;
    return std::string();
}

std::optional<ScannedPage> ScanPage(const std::string& /*device*/, int /*maxSide*/) {
    const ScannerLibrary& library = Library();
    if (!library.bound()) return std::nullopt;
    const NativePicture picture(library.acquire(nullptr, 4), library.free);
    if (picture.handle() == nullptr) return std::nullopt;  // no source, cancelled or failed
    const SIZE_T size = GlobalSize(picture.handle());
    const void* dib = GlobalLock(picture.handle());
    if (dib == nullptr || size == 0) return std::nullopt;
    ScannedPage page;
    try {
        const auto* p = static_cast<const std::uint8_t*>(dib);
        page.dib.assign(p, p + size);
    } catch (const std::bad_alloc&) {
        GlobalUnlock(picture.handle());
        throw;
    }
    GlobalUnlock(picture.handle());
    return page;  // the DIB's reader applies the size limit
}

}  // namespace orv::os
