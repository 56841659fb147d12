// Which kind of picture a file holds, told from its first bytes alone (never from its name).
// The numeric codes are the kit's own and stable: callers act on BMP 1, JPEG 3, PNG 4, TIFF 6,
// the two metafile kinds 7 and 8, and PSD 10.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orv::kit {

enum class FileType : int {
    Unknown = 0,
    BMP = 1,
    GIF = 2,
    JPEG = 3,
    PNG = 4,
    PCX = 5,
    TIFF = 6,
    WMF = 7,
    EMF = 8,
    PSD = 10,
    TGA = 11,
};

// Enough of a file's start for every signature GuessFileType looks at.
inline constexpr std::size_t kFileTypeProbeBytes = 128;

// The kind of picture whose file starts with `head` (the first bytes of the file, as many as
// there are up to kFileTypeProbeBytes). TGA has no signature and is recognised by a plausible
// header, so it is tried last.
FileType GuessFileType(std::span<const std::uint8_t> head) noexcept;

// The same for a file on disk; Unknown when it cannot be opened.
FileType GuessFileTypeOfFile(const char* path) noexcept;

// Short name of a kind ("BMP", "JPEG", ...), "unknown" for Unknown.
std::string_view FileTypeName(FileType type) noexcept;

}  // namespace orv::kit
