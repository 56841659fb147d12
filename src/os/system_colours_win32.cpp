/*
 * Passes on GetSysColor's values, which already have red in the lowest byte, so only the type
 * changes.
 */
#include <windows.h>

#include "os/system_colours.h"

namespace orv::os {

ButtonColours ReadButtonColours() noexcept {
    return {static_cast<std::int32_t>(GetSysColor(COLOR_BTNFACE)),
            static_cast<std::int32_t>(GetSysColor(COLOR_BTNTEXT))};
}

}  // namespace orv::os
