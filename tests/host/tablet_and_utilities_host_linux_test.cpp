// The tablet and the host utilities through the shared library, as a host calls them.
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "orvcore.h"

namespace {

TEST(HostTablet, TheEngineFindsTheTabletLibraryBesideItself) {
    // In a fresh process, so that no earlier call has loaded a tablet library already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("ORV_TABLET_LIBRARY");
            setenv("ORV_TABLET_DEVICE", "/nonexistent/event0", 1);  // no pen: nothing to open
            const int opened = ORV_InitTablet(nullptr);
            const bool loaded = dlopen(ORV_EVDEV_WINTAB, RTLD_NOW | RTLD_NOLOAD) != nullptr;
            _exit(opened == 0 && loaded && ORV_ReadTabletPackets() == 0 && ORV_ReadTabletPressure(0) == 100 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(HostUtilities, AnswerWithoutAnImage) {
    EXPECT_GT(ORV_GetTotalPhyMemory(), 0);
    EXPECT_LE(ORV_GetAvailPhyMemory(), ORV_GetTotalPhyMemory());
    EXPECT_GT(ORV_GetTotalPgMemory(), 0);
    EXPECT_LE(ORV_GetAvailPgMemory(), ORV_GetTotalPgMemory());
    EXPECT_GT(ORV_GetTotalVirMemory(), 2047) << "a 64-bit process's address space, in full";
    EXPECT_LE(ORV_GetAvailVirMemory(), ORV_GetTotalVirMemory());

    const char* dir = ORV_GetDirInfo();
    EXPECT_STREQ(dir, "/usr/share");
    EXPECT_EQ(ORV_GetDirInfo(), dir);

    setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
    setenv("XDG_CONFIG_DIRS", "/nonexistent", 1);
    EXPECT_EQ(ORV_GetWindowBackgroundColor(), 0xF0F0F0);
    EXPECT_EQ(ORV_GetWindowTextColor(), 0);

    testing::internal::CaptureStderr();
    ORV_LuaFilter(0);
    ORV_LuaFilter(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
