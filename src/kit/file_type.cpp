/*
 * Tells a picture's format by trying tests on its first bytes in a fixed order. Exact signatures
 * come first, then headers checked field by field, and the first match wins. Each test checks the
 * length before it reads, so a short or empty head simply fails it. The file variant only reads
 * the first bytes and hands them on.
 */
#include "kit/file_type.h"

#include <cstdio>
#include <cstring>

#include "kit/byte_reader.h"

namespace orv::kit {

namespace {

// The length is passed because some signatures contain zero bytes, where a string length would
// stop early.
bool StartsWith(std::span<const std::uint8_t> head, const char* magic, std::size_t n) {
    return head.size() >= n && std::memcmp(head.data(), magic, n) == 0;
}

// Two letters are weak evidence, so the info header's size, the four bytes after the 14-byte file
// header, must also be a known one. That is why 18 bytes are needed.
bool LooksLikeBMP(std::span<const std::uint8_t> head) {
    if (!StartsWith(head, "BM", 2) || head.size() < 18) return false;
    ByteReader r(head, 14);
    const std::uint32_t headerSize = r.u32le();
    return headerSize == 12 || headerSize == 16 || headerSize == 40 || headerSize == 52 || headerSize == 56 ||
        headerSize == 64 || headerSize == 108 || headerSize == 124;
}

bool LooksLikeWMF(std::span<const std::uint8_t> head) {
    if (StartsWith(head, "\xD7\xCD\xC6\x9A", 4)) return true;  // the placeable header's key
    // A bare header: type 1 (memory) or 2 (disk), header size 9 words, version 0x100 or 0x300.
    if (head.size() < 18) return false;
    ByteReader r(head);
    const auto type = r.u16le(), words = r.u16le(), version = r.u16le();
    return (type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300);
}

// Type 1 alone is too common a value to decide by, so the signature at byte 40 must match too; it
// ends at byte 44, the least length accepted.
bool LooksLikeEMF(std::span<const std::uint8_t> head) {
    if (head.size() < 44) return false;
    ByteReader r(head);
    const auto type = r.u32le();
    r.seek(40);
    return type == 1 && std::memcmp(head.data() + 40, " EMF", 4) == 0;
}

// One leading byte proves little, so the version, the encoding flag (0 or 1), the bits per plane
// and the plane count at byte 65 must all be plausible.
bool LooksLikePCX(std::span<const std::uint8_t> head) {
    if (head.size() < 68 || head[0] != 0x0A || head[2] > 1) return false;
    const auto version = head[1];
    const auto bits = head[3];
    const auto planes = head[65];
    return (version == 0 || version == 2 || version == 3 || version == 4 || version == 5) &&
        (bits == 1 || bits == 2 || bits == 4 || bits == 8) && planes >= 1 && planes <= 4;
}

// TGA has no signature: accept only a header whose every field has a meaning.
bool LooksLikeTGA(std::span<const std::uint8_t> head) {
    // The fields read below end exactly at byte 18. The skips pass over values that are not
    // checked, but they must stay for the later reads to line up.
    if (head.size() < 18) return false;
    ByteReader r(head);
    r.skip(1);
    const auto mapType = r.u8(), imageType = r.u8();
    r.skip(2);
    const auto mapLength = r.u16le();
    const auto mapDepth = r.u8();
    r.skip(4);
    const auto width = r.u16le(), height = r.u16le();
    const auto depth = r.u8(), descriptor = r.u8();
    if (mapType > 1 || width == 0 || height == 0 || (descriptor & 0xC0) != 0) return false;
    // Types 9 to 11 are the run-length coded forms of 1 to 3, so each pair shares its rules. A
    // type 2 header with depth 24 passes, while type 1 also needs a colour map with entries of a
    // valid depth.
    switch (imageType) {
    case 1:
    case 9:
        return mapType == 1 && mapLength > 0 && (depth == 8 || depth == 16) &&
            (mapDepth == 15 || mapDepth == 16 || mapDepth == 24 || mapDepth == 32);
    case 2:
    case 10: return depth == 15 || depth == 16 || depth == 24 || depth == 32;
    case 3:
    case 11: return depth == 8 || depth == 16;
    default: return false;
    }
}

}  // namespace

// The order matters: the loose TGA test must stay last, or it could claim a file that a stricter
// test would have recognised.
FileType GuessFileType(std::span<const std::uint8_t> head) noexcept {
    if (head.size() > kFileTypeProbeBytes) head = head.first(kFileTypeProbeBytes);
    if (StartsWith(head, "\x89PNG\r\n\x1A\n", 8)) return FileType::PNG;
    if (StartsWith(head, "\xFF\xD8\xFF", 3)) return FileType::JPEG;
    if (StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6)) return FileType::GIF;
    if (StartsWith(head, "II*\0", 4) || StartsWith(head, "MM\0*", 4)) return FileType::TIFF;
    if (StartsWith(head, "8BPS", 4)) return FileType::PSD;
    if (LooksLikeBMP(head)) return FileType::BMP;
    if (LooksLikeEMF(head)) return FileType::EMF;
    if (LooksLikeWMF(head)) return FileType::WMF;
    if (LooksLikePCX(head)) return FileType::PCX;
    if (LooksLikeTGA(head)) return FileType::TGA;
    return FileType::Unknown;
}

FileType GuessFileTypeOfFile(const char* path) noexcept {
    if (path == nullptr) return FileType::Unknown;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return FileType::Unknown;
    std::uint8_t head[kFileTypeProbeBytes];
    // A file shorter than the probe gives a smaller n, and only those bytes are passed on, so the
    // unfilled rest of the array is never looked at. An empty file gives Unknown.
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return GuessFileType(std::span<const std::uint8_t>(head, n));
}

}  // namespace orv::kit
