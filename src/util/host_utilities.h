// Host utilities: memory figures in megabytes, the system directory and renaming a file.
#pragma once

#include <cstdint>

#include "util/host_utility_state.h"

namespace orv {

// Whole megabytes of a byte count, the remainder dropped; counts beyond what an int holds
// give the largest int instead of a wrapped value.
std::int32_t WholeMegabytes(std::uint64_t bytes) noexcept;

// The system directory, written into the state's 260-character buffer; the buffer keeps its
// text when the system cannot tell.
const char* GetDirInfo(HostUtilityState& u) noexcept;

// 1 when the file at oldPath now has newPath, 0 otherwise (never replacing a file).
int RenameFile(const char* oldPath, const char* newPath) noexcept;

}  // namespace orv
