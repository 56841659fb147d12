/*
 * Takes the button colours from the first kdeglobals file that has any text, the user's before the
 * system's, and parses it line by line while tracking the current group. Files are not merged: a
 * user file without button colours gives the defaults even if a system file sets them. Each colour
 * falls back on its own.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "os/system_colours.h"

namespace orv::os {

namespace {

// "r,g,b" (each 0..255, an optional fourth alpha value ignored) as a colour value, or -1.
std::int32_t ParseColour(const std::string& value) {
    int r = -1, g = -1, b = -1;
    if (std::sscanf(value.c_str(), "%d,%d,%d", &r, &g, &b) != 3) return -1;
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return -1;
    // "255,128,0" gives 255 | 128 << 8 | 0 = 0x0080FF; a valid colour is never negative, which
    // leaves -1 free for failure.
    return r | (g << 8) | (b << 16);
}

// Also drops the '\r' of files with Windows line ends, which would otherwise spoil the group
// comparison.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The file's text, or "" when it cannot be read.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// kdeglobals files from the most to the least specific.
std::string FindKdeGlobals() {
    // secure_getenv gives null in set-user-id programs, so there only /etc/xdg is searched.
    const char* home = secure_getenv("HOME");
    const char* configHome = secure_getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME counts as unset and falls through to HOME.
    std::string user = configHome != nullptr && configHome[0] == '/' ? std::string(configHome)
        : home != nullptr && home[0] == '/'                          ? std::string(home) + "/.config"
                                                                     : std::string();
    if (!user.empty()) {
        std::string text = FileText(user + "/kdeglobals");
        if (!text.empty()) return text;
    }
    const char* dirs = secure_getenv("XDG_CONFIG_DIRS");
    std::stringstream list(dirs != nullptr && dirs[0] != '\0' ? dirs : "/etc/xdg");
    for (std::string dir; std::getline(list, dir, ':');) {
        if (dir.empty() || dir[0] != '/') continue;
        std::string text = FileText(dir + "/kdeglobals");
        if (!text.empty()) return text;
    }
    return {};
}

}  // namespace

ButtonColours ParseKdeGlobals(const char* text) noexcept {
    ButtonColours colours;
    if (text == nullptr) return colours;
    try {
        std::stringstream lines(text);
        bool inButtons = false;
        for (std::string line; std::getline(lines, line);) {
            line = Trim(line);
            if (!line.empty() && line[0] == '[') {
                // The whole line must match, so a subgroup such as [Colors:Button][Inactive] ends
                // the group and its colours are not taken.
                inButtons = line == "[Colors:Button]";
                continue;
            }
            const auto eq = line.find('=');
            if (!inButtons || eq == std::string::npos) continue;
            const std::string key = Trim(line.substr(0, eq));
            const std::int32_t colour = ParseColour(Trim(line.substr(eq + 1)));
            // A malformed value keeps the colour set so far; of several valid lines for one key
            // the last wins.
            if (colour < 0) continue;
            if (key == "BackgroundNormal") colours.face = colour;
            if (key == "ForegroundNormal") colours.text = colour;
        }
    } catch (...) {
        return ButtonColours{};
    }
    return colours;
}

ButtonColours ReadButtonColours() noexcept {
    try {
        const std::string text = FindKdeGlobals();
        return ParseKdeGlobals(text.c_str());
    } catch (...) {
        return ButtonColours{};
    }
}

}  // namespace orv::os
