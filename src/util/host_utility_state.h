// Engine-owned text handed to the host by the utilities.
#pragma once

namespace orv {

inline constexpr int kDirectoryTextLength = 260;

struct HostUtilityState {
    char DirectoryText[kDirectoryTextLength] = {};
};

}  // namespace orv
