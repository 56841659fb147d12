#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "os/memory_status.h"

namespace orv::os {

namespace {

// Value in bytes of a "Name:   1234 kB" line, or -1 when the name is not there.
long long MeminfoField(const char* text, const char* name) {
    const std::size_t len = std::strlen(name);
    for (const char* line = text; line != nullptr && *line != '\0';) {
        if (std::strncmp(line, name, len) == 0 && line[len] == ':') {
            char* end = nullptr;
            const long long kb = std::strtoll(line + len + 1, &end, 10);
            return kb < 0 ? 0 : kb * 1024;
        }
        line = std::strchr(line, '\n');
        if (line != nullptr) ++line;
    }
    return -1;
}

std::uint64_t NonNegative(long long v) { return v > 0 ? static_cast<std::uint64_t>(v) : 0; }

}  // namespace

MemoryStatus ParseMeminfo(const char* text) {
    MemoryStatus m;
    if (text == nullptr) return m;
    m.totalPhysical = NonNegative(MeminfoField(text, "MemTotal"));
    long long avail = MeminfoField(text, "MemAvailable");
    if (avail < 0) avail = MeminfoField(text, "MemFree");  // kernels before 3.14
    m.availablePhysical = NonNegative(avail);
    const long long limit = MeminfoField(text, "CommitLimit");
    const long long committed = MeminfoField(text, "Committed_AS");
    m.totalPageFile = NonNegative(limit);
    m.availablePageFile =
        limit >= 0 && committed >= 0 && limit > committed ? static_cast<std::uint64_t>(limit - committed) : 0;
    return m;
}

MemoryStatus ReadMemoryStatus() {
    std::ifstream in("/proc/meminfo");
    std::stringstream text;
    text << in.rdbuf();
    MemoryStatus m = ParseMeminfo(text.str().c_str());
    // The address space a process may use: the user space (47 bits on a 64-bit system, 3 GB
    // for a 32-bit process), or less where the address-space limit says so.
    rlimit as{};
    const std::uint64_t userSpace = sizeof(void*) >= 8 ? std::uint64_t{1} << 47 : std::uint64_t{3} << 30;
    m.totalVirtual = userSpace;
    if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY && as.rlim_cur < userSpace)
        m.totalVirtual = as.rlim_cur;
    std::ifstream status("/proc/self/status");
    std::string line;
    std::uint64_t used = 0;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) used = std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
    m.availableVirtual = m.totalVirtual > used ? m.totalVirtual - used : 0;
    return m;
}

}  // namespace orv::os
