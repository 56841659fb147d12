/*
 * Clamps a byte count to whole megabytes, and passes the directory query and the rename on to the
 * os layer.
 */
#include "util/host_utilities.h"

#include <limits>

#include "os/file_rename.h"
#include "os/system_directory.h"

namespace orv {

std::int32_t WholeMegabytes(std::uint64_t bytes) noexcept {
    // 3,145,727 bytes give 2. The clamp below runs in 64 bits, before the narrowing cast could
    // wrap.
    const std::uint64_t megabytes = bytes >> 20;
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(megabytes > kLargest ? kLargest : megabytes);
}

const char* GetDirInfo(HostUtilityState& u) noexcept {
    os::SystemDirectory(u.DirectoryText, sizeof u.DirectoryText);
    // Points into u, so the next call overwrites the text.
    return u.DirectoryText;
}

int RenameFile(const char* oldPath, const char* newPath) noexcept {
    return os::RenameWithoutReplacing(oldPath, newPath) ? 1 : 0;
}

}  // namespace orv
