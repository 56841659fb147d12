// Script files (.isf): small, binary, little-endian, versioned.
//
//   0..3    magic "ISF1"
//   4..7    format version, 1
//   8..11   effect count n, 1..64
//   12..15  flags, 0
//   16..19  width of the picture the script draws, 1..10000
//   20..23  height, 1..10000
//   24..27  background colour, bytes B, G, R, A
//   28..99  name, UTF-8, NUL-padded
//   then n records: effect number, value count k (0..24), k values (values 0..k-1; the
//   others take the effect's defaults)
//
// The reader refuses anything else: another magic, version or flags, a size or count out
// of range, an effect number the runner does not know, a value count above 24, a record cut
// short, or bytes after the last record. It never reads past what it was given.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "script/script.h"

namespace orv::script {

// The longest file there can be: the header and 64 records of 24 values.
inline constexpr std::size_t kMaxScriptFileBytes = kHeaderBytes + kMaxEffects * (8 + 4 * kValueCount);

std::optional<Script> ParseScript(std::span<const std::uint8_t> bytes);

// The file's bytes for a script that would read back the same; none for a script the reader
// would refuse (size, count or effect out of range, name longer than 72 bytes).
std::optional<std::vector<std::uint8_t>> WriteScript(const Script& script);

// The first bytes of a file, at most `limit` + 1 of them (so a file longer than the limit is
// seen to be); none when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadFileStart(const char* path, std::size_t limit);

}  // namespace orv::script
