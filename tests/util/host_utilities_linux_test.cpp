// The host utilities' Linux figures: the machine's memory, the address-space limit, the
// shared-files folder.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "os/memory_status.h"
#include "util/host_utilities.h"

namespace orv {
namespace {

TEST(HostUtilities, PhysicalMemoryIsTheMachines) {
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const os::MemoryStatus m = os::ReadMemoryStatus();
    EXPECT_EQ(WholeMegabytes(m.totalPhysical), WholeMegabytes(bytes));
    EXPECT_GT(m.totalPageFile, 0u);
    EXPECT_LE(m.availableVirtual, m.totalVirtual);
}

TEST(HostUtilities, TheAddressSpaceLimitBoundsTheVirtualFigures) {
    // In a child, so that the limit does not reach the other tests: 64 TB, below the 2^47
    // bytes of user space and above what the sanitizers reserve.
    EXPECT_EXIT(
        {
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = std::uint64_t{1} << 46;
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
            const os::MemoryStatus m = os::ReadMemoryStatus();
            _exit(WholeMegabytes(m.totalVirtual) == (1 << 26) && m.availableVirtual < m.totalVirtual ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(HostUtilities, TheDirectoryTextIsTheSameAtEveryCall) {
    HostUtilityState u;
    const char* first = GetDirInfo(u);
    EXPECT_EQ(first, u.DirectoryText);
    EXPECT_STREQ(first, "/usr/share");
    EXPECT_TRUE(std::filesystem::is_directory(first));
    EXPECT_STREQ(GetDirInfo(u), "/usr/share");
}

}  // namespace
}  // namespace orv
