// The host utilities through the shared library that work alike on every platform.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "orvcore.h"

namespace {

TEST(HostUtilities, RenameMovesAFileOnlyToAFreeName) {
    // A name of this run's own: parallel runs of the test must not meet.
    const std::string from = testing::TempDir() + "orv_host_rename_" +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::string to = from + ".renamed";
    std::FILE* f = std::fopen(from.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(ORV_RenameFile(from.c_str(), to.c_str()), 1);
    EXPECT_EQ(ORV_RenameFile(from.c_str(), to.c_str()), 0) << "the old name is gone";
    EXPECT_EQ(ORV_RenameFile(to.c_str(), to.c_str()), 0) << "its own name is taken";
    EXPECT_EQ(ORV_RenameFile(nullptr, to.c_str()), 0);
    std::remove(to.c_str());
}

}  // namespace
