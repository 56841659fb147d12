/*
 * Each wrapper gets its entry point from BindWinTabEntry and calls through it, so the first call
 * loads the library and later calls reuse the stored pointer. The library handle, the pointers and
 * the chain of bound entries all live in the binder passed in. Nothing here locks that binder, so
 * calls that share one must not overlap.
 */
#include "tablet/wintab_binder.h"

#include "os/tablet_driver.h"

namespace orv {

namespace {

// No critical-error and no open-file error boxes while the library loads.
constexpr std::uint32_t kQuietErrorMode = 0x8001;

// Entry must be the function type that belongs to id, as the cast checks nothing.
template <class Entry>
Entry Bound(WinTabBinder& binder, WinTabEntryId id) noexcept {
    return reinterpret_cast<Entry>(BindWinTabEntry(binder, id));
}

}  // namespace

void* BindWinTabEntry(WinTabBinder& binder, WinTabEntryId id) noexcept {
    // The enumerator is the index, so WinTabEntryId and the table must keep the same order: InfoA
    // is 2 and selects {"WTInfoA", 20}.
    WinTabEntry& entry = binder.Entries[static_cast<std::size_t>(id)];
    if (entry.EntryPoint != nullptr) return entry.EntryPoint;
    if (binder.Library == nullptr) {
        const std::uint32_t previous = os::SetLoaderErrorMode(kQuietErrorMode);
        binder.Library = os::LoadTabletDriver();
        // Put back at once, whether or not the load succeeded, so that the host keeps its own
        // error boxes.
        os::SetLoaderErrorMode(previous);
    }
    if (binder.Library == nullptr) return nullptr;
    entry.EntryPoint = os::FindTabletDriverEntry(binder.Library, entry.Name, entry.Ordinal);
    if (entry.EntryPoint != nullptr) {
        // Binding OpenA (1) and then InfoA (2) leaves LastBound at 2, InfoA's PreviousBound at 1
        // and OpenA's at -1.
        entry.PreviousBound = binder.LastBound;
        binder.LastBound = static_cast<int>(id);
    }
    return entry.EntryPoint;
}

std::uint32_t WTInfoA(WinTabBinder& binder, std::uint32_t category, std::uint32_t index, void* output) noexcept {
    const auto f = Bound<OrvWTInfoA>(binder, WinTabEntryId::InfoA);
    return f != nullptr ? f(category, index, output) : 0;
}

void* WTOpenA(WinTabBinder& binder, void* window, OrvWinTabContext* context, std::int32_t enable) noexcept {
    const auto f = Bound<OrvWTOpenA>(binder, WinTabEntryId::OpenA);
    return f != nullptr ? f(window, context, enable) : nullptr;
}

std::int32_t WTQueueSizeSet(WinTabBinder& binder, void* context, std::int32_t packets) noexcept {
    const auto f = Bound<OrvWTQueueSizeSet>(binder, WinTabEntryId::QueueSizeSet);
    return f != nullptr ? f(context, packets) : 0;
}

std::int32_t WTPacketsGet(WinTabBinder& binder, void* context, std::int32_t maxPackets, void* packets) noexcept {
    const auto f = Bound<OrvWTPacketsGet>(binder, WinTabEntryId::PacketsGet);
    return f != nullptr ? f(context, maxPackets, packets) : 0;
}

std::int32_t WTClose(WinTabBinder& binder, void* context) noexcept {
    const auto f = Bound<OrvWTClose>(binder, WinTabEntryId::Close);
    return f != nullptr ? f(context) : 0;
}

}  // namespace orv
