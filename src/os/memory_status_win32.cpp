/*
 * Fills a MemoryStatus from one GlobalMemoryStatusEx call, or returns a default-constructed one
 * when that call fails.
 */
#include <windows.h>

#include "os/memory_status.h"

namespace orv::os {

MemoryStatus ReadMemoryStatus() {
    MEMORYSTATUSEX status{};
    // The call fails unless the structure's size is set beforehand.
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status) == 0) return {};
    MemoryStatus m;
    m.totalPhysical = status.ullTotalPhys;
    m.availablePhysical = status.ullAvailPhys;
    m.totalPageFile = status.ullTotalPageFile;
    m.availablePageFile = status.ullAvailPageFile;
    m.totalVirtual = status.ullTotalVirtual;
    m.availableVirtual = status.ullAvailVirtual;
    return m;
}

}  // namespace orv::os
