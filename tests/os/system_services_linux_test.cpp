// The Linux stand-ins for the screen metrics and the system colours.
#include <gtest/gtest.h>

#include "os/screen.h"
#include "os/system_colours.h"
#include "support/scratch_dir.h"

namespace orv::os {
namespace {

TEST(ScreenSize, TheFirstConnectedOutputsPreferredModeElseTheFrameBuffer) {
    test::ScratchDir dir;
    const std::string drm = dir.Path("drm");
    // The unplugged output has the largest mode of all, so a reader that ignored the status would
    // report 3840.
    dir.Write("drm/card0-DP-1/status", "disconnected\n");
    dir.Write("drm/card0-DP-1/modes", "3840x2160\n");
    dir.Write("drm/card0-HDMI-A-1/status", "connected\n");
    // The first line is the preferred mode, and the second must be left aside.
    dir.Write("drm/card0-HDMI-A-1/modes", "2560x1440\n1920x1080\n");
    // A second connected output, whose 1280x1024 must not replace the first one's size.
    dir.Write("drm/card0-HDMI-A-2/status", "connected\n");
    dir.Write("drm/card0-HDMI-A-2/modes", "1280x1024\n");
    dir.Write("drm/version", "drm 1.1.0\n");
    const std::string fb = dir.Write("fb_size", "1280,800\n");
    const ScreenSize first = ReadScreenSize(drm.c_str(), fb.c_str());
    EXPECT_EQ(first.width, 2560);
    EXPECT_EQ(first.height, 1440);
    // Without the drm directory the size comes from the frame buffer file, which separates its
    // numbers with a comma.
    const ScreenSize framebuffer = ReadScreenSize(dir.Path("no-drm").c_str(), fb.c_str());
    EXPECT_EQ(framebuffer.width, 1280);
    EXPECT_EQ(framebuffer.height, 800);
    // With neither source the width is 0, which callers can take as unknown.
    EXPECT_EQ(ReadScreenSize(dir.Path("no-drm").c_str(), dir.Path("no-fb").c_str()).width, 0);
    const ScreenSize primary = PrimaryScreenSize();
    EXPECT_GT(primary.width, 0);
    EXPECT_GT(primary.height, 0);
}

TEST(SystemColours, ButtonColoursComeFromTheButtonGroupOfKdeGlobals) {
    const ButtonColours set = ParseKdeGlobals(
        "[Colors:Window]\nBackgroundNormal=1,2,3\n"
        "[Colors:Button]\nBackgroundNormal = 239,240,241\nForegroundNormal=35,38,41,255\n"
        "[General]\nForegroundNormal=9,9,9\n");
    // Spaces around the equals sign are accepted. The three parts give 0xF1F0EF, with 239 (0xEF)
    // lowest; the fourth number of the text colour, 255, is left out of the result.
    EXPECT_EQ(set.face, 239 | 240 << 8 | 241 << 16) << "red in the low byte";
    EXPECT_EQ(set.text, 35 | 38 << 8 | 41 << 16);
    // No text, then values that are out of range or not numbers, then a key outside its group:
    // each leaves both defaults in place.
    for (const char* text :
         {"", "[Colors:Button]\nBackgroundNormal=300,0,0\nForegroundNormal=a,b,c\n", "BackgroundNormal=1,2,3\n"}) {
        const ButtonColours defaults = ParseKdeGlobals(text);
        EXPECT_EQ(defaults.face, kDefaultButtonFaceColour) << text;
        EXPECT_EQ(defaults.text, kDefaultButtonTextColour) << text;
    }
    EXPECT_EQ(ParseKdeGlobals(nullptr).face, kDefaultButtonFaceColour);
}

TEST(SystemColours, TheUsersFileComesBeforeTheSystemsAndDefaultsFollow) {
    test::ScratchDir dir;
    dir.Write("system/kdeglobals", "[Colors:Button]\nBackgroundNormal=10,20,30\n");
    // The list is searched in order, and its first directory does not exist, so the search must go
    // on to the second.
    test::ScopedEnv systemDirs("XDG_CONFIG_DIRS", dir.Path("none") + ":" + dir.Path("system"));
    test::ScopedEnv user("XDG_CONFIG_HOME", dir.Path("user"));
    EXPECT_EQ(ReadButtonColours().face, 10 | 20 << 8 | 30 << 16);
    // The file is written between two reads and the second one sees it, so the result of the first
    // may not be kept.
    dir.Write("user/kdeglobals", "[Colors:Button]\nBackgroundNormal=40,50,60\n");
    EXPECT_EQ(ReadButtonColours().face, 40 | 50 << 8 | 60 << 16);
    // Neither file names a text colour, so that one falls back to its default although the face
    // was found.
    EXPECT_EQ(ReadButtonColours().text, kDefaultButtonTextColour);
    test::ScopedEnv noSystem("XDG_CONFIG_DIRS", dir.Path("none"));
    test::ScopedEnv noUser("XDG_CONFIG_HOME", dir.Path("none"));
    EXPECT_EQ(ReadButtonColours().face, kDefaultButtonFaceColour);
}

}  // namespace
}  // namespace orv::os
