// Renaming a file without ever replacing another.
//
// Linux: renameat2 with RENAME_NOREPLACE, so that the check and the rename are one step; on
// a file system that lacks it, a hard link under the new name (which fails when the name is
// taken) and the removal of the old name. Across file systems nothing is renamed.
//
// Windows: MoveFileExA without MOVEFILE_REPLACE_EXISTING, which refuses a taken name in the
// same step, after refusing a `to` that exists at all (MoveFileExA would accept a file's own
// name, also in other letter case); the fallback is CreateHardLinkA and DeleteFileA. Across
// volumes nothing is renamed either (no MOVEFILE_COPY_ALLOWED).
#pragma once

namespace orv::os {

// Gives the file at `from` the path `to`: true when it now has it; false, with both paths as
// they were, when `to` exists, `from` is missing or the rename fails otherwise. Null paths
// give false. Never throws.
bool RenameWithoutReplacing(const char* from, const char* to) noexcept;

// The fallback alone: link `to` to `from`, then remove `from` (for tests).
bool RenameByLink(const char* from, const char* to) noexcept;

}  // namespace orv::os
