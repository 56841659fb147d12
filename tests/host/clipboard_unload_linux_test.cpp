// A host that copied a picture and then ends: unloading the library stops the thread that kept
// the picture on offer, and the process ends at once, also when the display has gone first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "orvcore.h"
#include "support/desktop.h"

namespace {

// Runs in the child: copies, says so, waits for the word to end, then returns through exit so
// that the library's destructors run as at any host's end.
[[noreturn]] void CopyThenExit(int said, int word) {
    ORV_CreateImage(nullptr, 16, 8, 16, 0);
    ORV_CreateLayer(1, 16, 8);
    ORV_SetLayer(1);
    ORV_Clear(10, 20, 30, 255);
    ORV_ToClipboard();
    char c = 'c';
    if (write(said, &c, 1) != 1 || read(word, &c, 1) != 1) std::_Exit(2);
    std::exit(0);
}

TEST(HostClipboard, AHostThatCopiedEndsAtOnceWithOrWithoutItsDisplay) {
    for (const bool displayGone : {false, true}) {
        SCOPED_TRACE(displayGone ? "display gone first" : "display still there");
        orv::test::PrivateDisplay display;
        std::string why;
        if (!display.Start("64x48x24", &why)) GTEST_SKIP() << why;
        int toParent[2], toChild[2];
        ASSERT_EQ(pipe(toParent), 0);
        ASSERT_EQ(pipe(toChild), 0);
        const pid_t child = fork();
        if (child == 0) CopyThenExit(toParent[1], toChild[0]);
        char c = 0;
        ASSERT_EQ(read(toParent[0], &c, 1), 1);
        // On offer while the host runs.
        const auto targets = orv::test::RunProgram({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"});
        ASSERT_TRUE(targets);
        EXPECT_NE(targets->find("image/png"), std::string::npos);
        if (displayGone) display.Stop();

        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(write(toChild[1], &c, 1), 1);
        int status = -1;
        while (waitpid(child, &status, WNOHANG) == 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!WIFEXITED(status)) kill(child, SIGKILL);
        // Not a speed figure: a host's end must not wait out the clipboard manager's time.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const bool stillOffered =
            orv::test::RunProgram({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}).has_value();
        EXPECT_FALSE(stillOffered && !displayGone);
        for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
    }
}

}  // namespace
