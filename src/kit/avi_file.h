// Writing AVI movies: RIFF AVI 1.0 with one video stream and an idx1 index, every frame a key
// frame. Frames arrive as the bits of a 24-bit bottom-up device-independent bitmap (rows of
// B, G, R bytes padded to four bytes, last row first) and are stored as they are
// (uncompressed, chunks "00db") or as Motion JPEG (each frame one baseline JPEG, chunks "00dc").
//
// AVI 1.0 keeps every size in 32 bits and readers expect its files below 1 GiB; the writer
// never goes past its byte limit (1 GiB unless given less): a frame that would take the file
// beyond it is refused and the movie ends with the frames before it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kit/image_write.h"

namespace orv::kit {

enum class AviCodec { Uncompressed, MotionJpeg };

struct AviFormat {
    int width = 0;
    int height = 0;
    AviCodec codec = AviCodec::Uncompressed;
    int quality = 75;  // Motion JPEG only, 1..100
    // Time per frame as scale / rate seconds: the movie runs at rate / scale frames a second.
    std::uint32_t scale = 1;
    std::uint32_t rate = 25;
};

// Bytes of one frame's bits: rows of width x 3 bytes rounded up to a multiple of 4.
std::size_t AviFrameBytes(int width, int height);

enum class AviFrameResult {
    Written,
    Refused,  // not the movie's size, or over the byte limit; the movie goes on without it
    Failed,   // the file could not be written; the movie is lost
};

class AviFile {
  public:
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{1} << 30;

    // Creates (or truncates) the file at `path`, exactly as given.
    explicit AviFile(const char* path, std::uint64_t maxBytes = kMaxBytes);
    AviFile(const AviFile&) = delete;
    AviFile& operator=(const AviFile&) = delete;

    bool isOpen() const noexcept { return dest_.isOpen(); }
    bool started() const noexcept { return started_; }
    const AviFormat& format() const noexcept { return format_; }
    std::uint32_t frames() const noexcept { return static_cast<std::uint32_t>(index_.size()); }

    // Fixes the stream's format and writes the headers; once, before the first frame. False
    // when the file is not open, the format is not one the writer makes (sides 1..32767, scale
    // and rate not zero, quality 1..100) or the write failed (the movie is then lost).
    bool Begin(const AviFormat& format);

    // Adds one frame: `bits` must hold AviFrameBytes(width, height) bytes of the format's size.
    AviFrameResult AddFrame(std::span<const std::uint8_t> bits);

    // Writes the index and the final counts and closes the file. False, and the file removed,
    // when the movie holds no frame or anything failed to reach the file. Later calls give false.
    bool Finish();

  private:
    bool Failed();
    bool WriteChunk(std::uint32_t id, std::span<const std::uint8_t> data);
    bool PatchHeaders();

    FileDest dest_;
    std::uint64_t maxBytes_;
    AviFormat format_{};
    bool started_ = false;
    bool failed_ = false;
    std::uint64_t position_ = 0;   // bytes written so far
    std::uint64_t idx1Start_ = 0;  // where the index begins, once Finish writes it
    std::uint32_t largestChunk_ = 0;
    struct IndexEntry {
        std::uint32_t offset = 0;  // from the "movi" code
        std::uint32_t size = 0;
    };
    std::vector<IndexEntry> index_;
    std::vector<std::uint8_t> jpeg_;  // the last Motion JPEG frame, its memory reused
};

}  // namespace orv::kit
