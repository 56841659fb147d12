/*
 * Works out the screen size from the kernel's text files, without asking a display server. The
 * first connected output with a usable mode wins, then the framebuffer's size, then 1920 x 1080;
 * unreadable files, bad text and exceptions just lead to the next choice or an empty size.
 */
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "os/screen.h"

namespace orv::os {

namespace {

// The first line of a small text file, or "" (never throws).
std::string FirstLine(const std::string& path) noexcept {
    try {
        std::FILE* f = std::fopen(path.c_str(), "r");
        if (f == nullptr) return {};
        char line[128] = {};
        const bool read = std::fgets(line, sizeof line, f) != nullptr;
        std::fclose(f);
        if (!read) return {};
        line[std::strcspn(line, "\r\n")] = '\0';
        return line;
    } catch (...) {
        return {};
    }
}

// Text after the second number is ignored: "1920x1080i" with 'x' gives 1920 x 1080, while
// "1920,1080" with 'x' gives the empty size.
ScreenSize ParsePair(const std::string& text, char separator) noexcept {
    int w = 0, h = 0;
    char sep = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &w, &sep, &h) == 3 && sep == separator && w > 0 && h > 0) return {w, h};
    return {};
}

}  // namespace

ScreenSize ReadScreenSize(const char* drmFolder, const char* framebufferSize) noexcept {
    try {
        if (drmFolder != nullptr) {
            std::vector<std::string> outputs;
            if (DIR* dir = opendir(drmFolder)) {
                // Outputs have a hyphen in their names (card0-HDMI-A-1); the cards themselves
                // (card0) do not.
                while (const dirent* e = readdir(dir))
                    if (std::strchr(e->d_name, '-') != nullptr) outputs.emplace_back(e->d_name);
                closedir(dir);
            }
            // readdir promises no order, so sorting keeps the choice the same from call to call.
            std::sort(outputs.begin(), outputs.end());  // card0-DP-1 before card0-HDMI-A-1
            for (const std::string& output : outputs) {
                const std::string base = std::string(drmFolder) + "/" + output;
                if (FirstLine(base + "/status") != "connected") continue;
                const ScreenSize s = ParsePair(FirstLine(base + "/modes"), 'x');
                if (s.width > 0) return s;
            }
        }
        if (framebufferSize != nullptr) return ParsePair(FirstLine(framebufferSize), ',');
    } catch (...) {}
    return {};
}

ScreenSize PrimaryScreenSize() noexcept {
    const ScreenSize s = ReadScreenSize("/sys/class/drm", "/sys/class/graphics/fb0/virtual_size");
    return s.width > 0 ? s : ScreenSize{1920, 1080};
}

// Every window is reported at the screen's corner, so client coordinates count as screen
// coordinates unchanged.
bool ClientOriginOnScreen(void* /*window*/, int& x, int& y) noexcept {
    x = 0;
    y = 0;
    return true;
}

}  // namespace orv::os
