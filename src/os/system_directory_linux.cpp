/*
 * Copies a fixed path with its terminator, which sizeof counts, so 11 bytes is the smallest buffer
 * accepted.
 */
#include <cstring>

#include "os/system_directory.h"

namespace orv::os {

bool SystemDirectory(char* buffer, std::size_t size) noexcept {
    static constexpr char kFolder[] = "/usr/share";
    if (buffer == nullptr || size < sizeof kFolder) return false;
    std::memcpy(buffer, kFolder, sizeof kFolder);
    return true;
}

}  // namespace orv::os
