#include <windows.h>

#include "os/file_rename.h"

namespace orv::os {

bool RenameByLink(const char* from, const char* to) noexcept {
    if (from == nullptr || to == nullptr) return false;
    if (CreateHardLinkA(to, from, nullptr) == 0) return false;  // fails when the new name is taken
    if (DeleteFileA(from) != 0) return true;
    DeleteFileA(to);  // the old name could not go: undo, so that the file keeps one name
    return false;
}

bool RenameWithoutReplacing(const char* from, const char* to) noexcept {
    if (from == nullptr || to == nullptr) return false;
    // MoveFileExA refuses a name that another file holds, but "renames" a file onto its own
    // name (or the same name in other letter case) and reports success: that name is taken
    // too, as on Linux.
    if (GetFileAttributesA(to) != INVALID_FILE_ATTRIBUTES) return false;
    return MoveFileExA(from, to, 0) != 0;
}

}  // namespace orv::os
