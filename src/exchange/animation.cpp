// The animation writer over the kit's AVI file and the system's compression choice.
#include "exchange/animation.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "kit/avi_file.h"
#include "kit/codecs/codecs.h"
#include "kit/image_read.h"
#include "os/video_compression.h"

namespace orv {

namespace {

// Handed to the unique_ptr in CreateAVI as a function pointer, so code that merely holds the
// pointer does not need the complete AviWriter type.
void DeleteAviWriter(AviWriter* writer) { delete writer; }

// Reads byte by byte, so neither alignment nor the host's byte order matters. The top byte is
// widened before the shift because 128 or more shifted by 24 would not fit an int.
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The bits of a plain 24-bit bottom-up bitmap, exactly as the movie stores them, or empty.
std::span<const std::uint8_t> StoredFrameBits(std::span<const std::uint8_t> file, int maxSide, int* width,
                                              int* height) {
    // 54 is the 14-byte file header plus the smallest info header accepted, 40 bytes, so the fixed
    // offsets read below stay inside the file.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return {};
    const std::uint8_t* info = file.data() + 14;
    const std::uint32_t infoBytes = Le32(info);
    if (infoBytes < 40 || infoBytes > 124) return {};
    const auto w = static_cast<std::int32_t>(Le32(info + 4));
    const auto h = static_cast<std::int32_t>(Le32(info + 8));
    const unsigned planes = info[12] | info[13] << 8, bitsPerPixel = info[14] | info[15] << 8;
    // A negative height means rows stored top first; those files fail here and go through the
    // decoder in LoadFrameBitmap, which flips them.
    if (w < 1 || h < 1 || w > maxSide || h > maxSide || planes != 1 || bitsPerPixel != 24 || Le32(info + 16) != 0)
        return {};
    const std::uint64_t at = Le32(file.data() + 10);
    const std::size_t bytes = kit::AviFrameBytes(w, h);
    // The sums are 64-bit, so a huge offset cannot wrap past the check. A 2 x 2 picture has 6-byte
    // rows padded to 8, so 16 bytes of bits at offset 54 need a file of at least 70.
    if (at < 14 + std::uint64_t{infoBytes} || at + bytes > file.size()) return {};
    *width = w;
    *height = h;
    // Still points into the caller's file bytes; nothing is copied.
    return file.subspan(static_cast<std::size_t>(at), bytes);
}

// The whole file in the scratch memory, or none when it cannot be read or exceeds the
// largest file the kit reads.
std::optional<kit::Bytes> ReadFile(const char* path, FrameScratch& scratch) {
    if (path == nullptr) return std::nullopt;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
    struct stat status {};
    // The size is taken from the opened file itself, and anything but a regular file is refused,
    // as its size would not tell how much to read.
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::uint64_t>(status.st_size) > kit::kMaxFileBytes)
        return std::nullopt;
    const auto size = static_cast<std::size_t>(status.st_size);
    std::uint8_t* bytes = scratch.Reserve(size);
    if (size != 0 && std::fread(bytes, 1, size, file.get()) != size) return std::nullopt;
    return kit::Bytes(bytes, size);
}

}  // namespace

std::uint8_t* FrameScratch::Reserve(std::size_t bytes) {
    // Grows but never shrinks. The old block is released before the new one is allocated, so the
    // two are not held together; its contents are lost.
    if (bytes > memory_.size()) {
        memory_.reset();
        memory_ = kit::Buffer<std::uint8_t>::Allocate(bytes);
    }
    return memory_.data();
}

std::optional<FrameBitmap> LoadFrameBitmap(const char* path, FrameScratch& scratch) {
    std::optional<kit::Bytes> bytes = ReadFile(path, scratch);
    if (!bytes) return std::nullopt;
    const kit::DecodeLimits limits;
    FrameBitmap frame;
    frame.bits = StoredFrameBits(*bytes, limits.maxSide, &frame.width, &frame.height);
    if (!frame.bits.empty()) return frame;
    if (bytes->size() < 2 || (*bytes)[0] != 'B' || (*bytes)[1] != 'M') return std::nullopt;
    std::optional<kit::OwnedImage> rgba = kit::DecodeBMP(*bytes, limits);
    if (!rgba) return std::nullopt;
    // The file is no longer needed: its memory takes the converted bits.
    frame.width = rgba->width;
    frame.height = rgba->height;
    const std::size_t frameBytes = kit::AviFrameBytes(frame.width, frame.height);
    const std::size_t stride = frameBytes / static_cast<std::size_t>(frame.height);
    // May free the block the file was read into, so `bytes` must not be read from here on; the
    // decoded picture has its own memory.
    std::uint8_t* bits = scratch.Reserve(frameBytes);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* in = rgba->view().row(y);
        // Rows are flipped: with a height of 3, row 0 is written to row 2 of the frame.
        std::uint8_t* out = bits + stride * static_cast<std::size_t>(frame.height - 1 - y);
        for (int x = 0; x < frame.width; ++x, in += 4, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        // Clears the row's padding, since the reused memory still holds old bytes. A width of 3
        // writes 9 bytes and clears the last 3 of 12.
        std::fill(out, bits + stride * static_cast<std::size_t>(frame.height - y), std::uint8_t{0});
    }
    frame.bits = {bits, frameBytes};
    return frame;
}

bool CreateAVI(EngineState& s, const char* path, int period) {
    // Comes before the checks, so a call refused for its arguments also ends the movie that was
    // open.
    CloseAVI(s);
    if (path == nullptr || period < 1) return false;
    std::unique_ptr<AviWriter, void (*)(AviWriter*)> writer(new AviWriter(path, period), DeleteAviWriter);
    if (!writer->file.isOpen()) return false;
    s.animation.Writer = std::move(writer);
    return true;
}

bool WriteAVI(EngineState& s, const char* bitmapPath) {
    AviWriter* writer = s.animation.Writer.get();
    if (writer == nullptr) return false;
    // Loaded before the compression is asked for, so an unreadable first file brings up no choice
    // and leaves the next call to set the format.
    const std::optional<FrameBitmap> frame = LoadFrameBitmap(bitmapPath, writer->scratch);
    if (!frame) return false;
    // The first frame that arrives fixes the format, after the compression is chosen.
    if (!writer->failed && !writer->streamReady) {
        const std::optional<os::VideoCompression> choice = os::ChooseVideoCompression(s.HostWindow);
        kit::AviFormat format;
        format.width = frame->width;
        format.height = frame->height;
        // A frame lasts scale / rate seconds: a period of 40 gives 40 / 1000, or 25 frames a
        // second.
        format.scale = static_cast<std::uint32_t>(writer->period);
        format.rate = 1000;
        if (choice) {
            format.codec =
                choice->codec == os::VideoCodec::MotionJpeg ? kit::AviCodec::MotionJpeg : kit::AviCodec::Uncompressed;
            format.quality = choice->quality;
        }
        // Begin is not reached when the choice was cancelled; either way of failing marks the
        // movie failed, so the question is not asked again.
        writer->streamReady = choice && writer->file.Begin(format);
        writer->failed = !writer->streamReady;
    }
    if (writer->failed) return true;
    const kit::AviFormat& format = writer->file.format();
    if (frame->width != format.width || frame->height != format.height) return true;
    // Only a written frame advances the counter. A refused one leaves the movie open to later
    // frames, while a failed one ends writing for good.
    switch (writer->file.AddFrame(frame->bits)) {
    case kit::AviFrameResult::Written: ++writer->frameCounter; break;
    case kit::AviFrameResult::Refused: break;
    case kit::AviFrameResult::Failed: writer->failed = true; break;
    }
    return true;
}

void CloseAVI(EngineState& s) {
    // Taken out first, so that the movie is closed even if finishing it fails.
    const auto writer = std::move(s.animation.Writer);
    if (writer) writer->file.Finish();
}

}  // namespace orv
