// Memory figures of the machine and of this process.
//
// Linux: physical memory is MemTotal and MemAvailable (MemFree on kernels without it) of
// /proc/meminfo; the page file is the commit limit, CommitLimit, and what the kernel would
// still let processes commit, CommitLimit - Committed_AS (never below 0); the virtual figures
// are this process's address space (the user space, or RLIMIT_AS where that is smaller) and
// that less its VmSize. Byte counts are 64-bit; nothing is cut to 32 bits.
//
// Windows: GlobalMemoryStatusEx, whose figures are 64-bit too. The older GlobalMemoryStatus
// reports each figure as a 32-bit byte count and caps it: at 4 GB - 1 when the host's program
// is large-address-aware, at 2 GB - 1 when it is not; a machine with more memory or page
// file than that reads its true figures here. The virtual figures are those of this process:
// 2 GB of user space for a 32-bit program, 3 GB or 4 GB when the host's program is
// large-address-aware (the flag of the .exe decides, not the one this library carries).
#pragma once

#include <cstdint>

namespace orv::os {

struct MemoryStatus {
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
    std::uint64_t totalPageFile = 0;
    std::uint64_t availablePageFile = 0;
    std::uint64_t totalVirtual = 0;
    std::uint64_t availableVirtual = 0;
};

// The figures as they are now; zeros where the system does not tell.
MemoryStatus ReadMemoryStatus();

#if defined(__linux__)
// Parses the text of /proc/meminfo (exposed for tests).
MemoryStatus ParseMeminfo(const char* text);
#endif

}  // namespace orv::os
