// Memory figures of the machine and of this process.
//
// Linux: physical memory is MemTotal and MemAvailable (MemFree on kernels without it) of
// /proc/meminfo; the page file is the commit limit, CommitLimit, and what the kernel would
// still let processes commit, CommitLimit - Committed_AS (never below 0); the virtual figures
// are this process's address space (the user space, or RLIMIT_AS where that is smaller) and
// that less its VmSize. Byte counts are 64-bit; nothing is cut to 32 bits.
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

// Parses the text of /proc/meminfo (exposed for tests).
MemoryStatus ParseMeminfo(const char* text);

}  // namespace orv::os
