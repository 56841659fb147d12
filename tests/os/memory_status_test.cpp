/*
 * Checks the memory figures of the running machine only for plausibility, since their exact values
 * differ from one machine to another.
 */
#include <gtest/gtest.h>

#include "os/memory_status.h"

namespace orv::os {
namespace {

TEST(MemoryStatus, TheRunningMachineReportsMemory) {
    const MemoryStatus m = ReadMemoryStatus();
    EXPECT_GT(m.totalPhysical, 0u);
    EXPECT_GT(m.availablePhysical, 0u);
    EXPECT_LE(m.availablePhysical, m.totalPhysical);
    EXPECT_GT(m.totalVirtual, 0u);
}

}  // namespace
}  // namespace orv::os
