// The tablet and the host utilities through orvcore.dll, as a Windows host calls them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "orvcore.h"

namespace {

TEST(HostTablet, WithoutATabletLibraryTheEngineRunsWithoutATablet) {
    // wine-run turns Wine's own Wintab32.dll off, as a Windows without a tablet driver has none.
    EXPECT_EQ(ORV_InitTablet(nullptr), 0);
    EXPECT_EQ(GetModuleHandleA("Wintab32.dll"), nullptr);
    EXPECT_EQ(ORV_ReadTabletPackets(), 0);
    EXPECT_EQ(ORV_ReadTabletPressure(0), 100);
    EXPECT_EQ(ORV_ResetTabletPressure(), 0);
    EXPECT_EQ(ORV_ReadTabletPressure(0), 10);
}

TEST(HostUtilities, AnswerWithoutAnImage) {
    EXPECT_GT(ORV_GetTotalPhyMemory(), 0);
    EXPECT_LE(ORV_GetAvailPhyMemory(), ORV_GetTotalPhyMemory());
    EXPECT_GT(ORV_GetTotalPgMemory(), 0);
    EXPECT_LE(ORV_GetAvailPgMemory(), ORV_GetTotalPgMemory());
    EXPECT_GE(ORV_GetTotalVirMemory(), 2047) << "a 32-bit process's address space";
    EXPECT_LE(ORV_GetTotalVirMemory(), 4096);
    EXPECT_LE(ORV_GetAvailVirMemory(), ORV_GetTotalVirMemory());

    char windows[MAX_PATH + 1] = {};
    GetWindowsDirectoryA(windows, sizeof windows);
    const char* dir = ORV_GetDirInfo();
    EXPECT_STREQ(dir, windows);
    EXPECT_EQ(ORV_GetDirInfo(), dir);

    EXPECT_EQ(static_cast<DWORD>(ORV_GetWindowBackgroundColor()), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(static_cast<DWORD>(ORV_GetWindowTextColor()), GetSysColor(COLOR_BTNTEXT));

    ORV_LuaFilter(0);  // the fixed chunk runs without error: no message box to wait for
    ORV_LuaFilter(0);
}

}  // namespace
