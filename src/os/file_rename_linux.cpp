#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "os/file_rename.h"

namespace orv::os {

bool RenameByLink(const char* from, const char* to) noexcept {
    if (from == nullptr || to == nullptr) return false;
    if (link(from, to) != 0) return false;  // EEXIST when the new name is taken
    if (unlink(from) == 0) return true;
    unlink(to);  // the old name could not go: undo, so that the file keeps one name
    return false;
}

bool RenameWithoutReplacing(const char* from, const char* to) noexcept {
    if (from == nullptr || to == nullptr) return false;
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    // Only a file system without the flag goes on to the fallback; every other failure
    // (the name is taken, no such file, no right) is final.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    return RenameByLink(from, to);
}

}  // namespace orv::os
