// The Linux memory figures, from the text of /proc/meminfo.
#include <gtest/gtest.h>

#include "os/memory_status.h"

namespace orv::os {
namespace {

// The smallest unit in the text is the kilobyte, so each figure is multiplied by 1024. The
// available page file is the commit limit less what is committed: 40000000 - 10000000 = 30000000
// kB.
TEST(Meminfo, ParsesTheFiguresInBytesWithoutTruncation) {
    const char* text =
        "MemTotal:       65536000 kB\n"
        "MemFree:         1000000 kB\n"
        "MemAvailable:   33554432 kB\n"
        "CommitLimit:    40000000 kB\n"
        "Committed_AS:   10000000 kB\n";
    const MemoryStatus m = ParseMeminfo(text);
    EXPECT_EQ(m.totalPhysical, 65536000ull * 1024);
    EXPECT_EQ(m.availablePhysical, 33554432ull * 1024) << "32 GB, beyond any 32-bit count";
    EXPECT_EQ(m.availablePageFile, 30000000ull * 1024);
}

TEST(Meminfo, OvercommittedAndOldKernels) {
    const MemoryStatus m = ParseMeminfo("MemTotal: 100 kB\nMemFree: 40 kB\nCommitLimit: 10 kB\nCommitted_AS: 50 kB\n");
    EXPECT_EQ(m.availablePhysical, 40u * 1024) << "MemFree when MemAvailable is missing";
    // Here 10 - 50 would be negative; the figure is held at 0 and must not wrap to a huge unsigned
    // count.
    EXPECT_EQ(m.availablePageFile, 0u);
    EXPECT_EQ(ParseMeminfo("").totalPhysical, 0u);
    EXPECT_EQ(ParseMeminfo(nullptr).totalPhysical, 0u);
}

}  // namespace
}  // namespace orv::os
