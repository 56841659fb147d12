// Two system colours for the host's panels, as colour values (red in bits 0-7, green in
// bits 8-15, blue in bits 16-23).
//
// Linux: the desktop's button colours where the desktop writes them to a plain settings
// file, namely the [Colors:Button] group of kdeglobals (BackgroundNormal and
// ForegroundNormal, "red,green,blue"), looked up in $XDG_CONFIG_HOME (or ~/.config), then in
// each folder of $XDG_CONFIG_DIRS (or /etc/xdg); otherwise the defaults below.
//
// Windows: GetSysColor(COLOR_BTNFACE) and GetSysColor(COLOR_BTNTEXT).
#pragma once

#include <cstdint>

namespace orv::os {

inline constexpr std::int32_t kDefaultButtonFaceColour = 0xF0F0F0;  // light grey
inline constexpr std::int32_t kDefaultButtonTextColour = 0x000000;  // black

struct ButtonColours {
    std::int32_t face = kDefaultButtonFaceColour;
    std::int32_t text = kDefaultButtonTextColour;
};

// The button face and button text colours (never throws).
ButtonColours ReadButtonColours() noexcept;

#if defined(__linux__)
// The colours a kdeglobals text sets, the defaults for what it leaves out (for tests).
ButtonColours ParseKdeGlobals(const char* text) noexcept;
#endif

}  // namespace orv::os
