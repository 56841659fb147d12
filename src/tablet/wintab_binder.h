// WinTabBinder: the tablet library, loaded on first need, and its five entries, each bound
// on its first call. A failed load is tried again at the next call; a loaded library stays
// loaded for the life of the process.
#pragma once

#include <array>
#include <cstdint>

#include "os/wintab_abi.h"

namespace orv {

enum class WinTabEntryId { QueueSizeSet, OpenA, InfoA, Close, PacketsGet };

struct WinTabEntry {
    const char* Name;
    int Ordinal;
    void* EntryPoint = nullptr;  // none until bound
    int PreviousBound = -1;      // index of the entry bound before this one, -1 for none
};

struct WinTabBinder {
    void* Library = nullptr;
    std::array<WinTabEntry, 5> Entries{{
        {"WTQueueSizeSet", 85},
        {"WTOpenA", 21},
        {"WTInfoA", 20},
        {"WTClose", 22},
        {"WTPacketsGet", 23},
    }};
    int LastBound = -1;  // head of the chain of bound entries: the index bound last
};

// The entry point of `id`, bound now if it is not yet; null when the library or the entry is
// missing.
void* BindWinTabEntry(WinTabBinder& binder, WinTabEntryId id) noexcept;

// The five calls through the binder; each answers 0 (null) when its entry cannot be bound.
std::uint32_t WTInfoA(WinTabBinder& binder, std::uint32_t category, std::uint32_t index, void* output) noexcept;
void* WTOpenA(WinTabBinder& binder, void* window, OrvWinTabContext* context, std::int32_t enable) noexcept;
std::int32_t WTQueueSizeSet(WinTabBinder& binder, void* context, std::int32_t packets) noexcept;
std::int32_t WTPacketsGet(WinTabBinder& binder, void* context, std::int32_t maxPackets, void* packets) noexcept;
std::int32_t WTClose(WinTabBinder& binder, void* context) noexcept;

}  // namespace orv
