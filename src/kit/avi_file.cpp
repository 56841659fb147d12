// The AVI writer. The headers go out with the first frame carrying placeholders for every
// count; Finish appends the idx1 index and writes the counts in place. Layout, with offsets:
//
//   0 RIFF size "AVI "
//  12   LIST size "hdrl"   24 avih (56 bytes)
//  88     LIST size "strl" 100 strh (56 bytes)  164 strf (BITMAPINFOHEADER, 40 bytes)
// 212   LIST size "movi"   224 the frame chunks
//       idx1 (16 bytes a frame)
#include <cstdio>

#include "kit/avi_file.h"
#include "kit/codecs/writer_common.h"

namespace orv::kit {

namespace {

constexpr std::uint32_t FourCC(const char (&code)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) |
        static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 8 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 16 |
        static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])) << 24;
}

constexpr std::uint32_t kAvifHasIndex = 0x10;
constexpr std::uint32_t kAviifKeyframe = 0x10;
constexpr std::uint64_t kMoviCodeAt = 220;  // idx1 offsets count from here
constexpr long kRiffSizeAt = 4, kAvihAt = 32, kStrhAt = 108, kMoviSizeAt = 216;
constexpr int kMaxSide = 32767;  // the stream header's frame rectangle is 16-bit

std::uint32_t ChunkId(AviCodec codec) { return codec == AviCodec::Uncompressed ? FourCC("00db") : FourCC("00dc"); }

}  // namespace

std::size_t AviFrameBytes(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    return stride * static_cast<std::size_t>(height);
}

AviFile::AviFile(const char* path, std::uint64_t maxBytes) : dest_(path), maxBytes_(maxBytes) {}

bool AviFile::Failed() {
    failed_ = true;
    return false;
}

bool AviFile::Begin(const AviFormat& f) {
    if (!isOpen() || started_ || failed_) return false;
    if (f.width < 1 || f.height < 1 || f.width > kMaxSide || f.height > kMaxSide || f.scale == 0 || f.rate == 0 ||
        (f.codec == AviCodec::MotionJpeg && (f.quality < 1 || f.quality > 100)))
        return false;
    const std::size_t frameBytes = AviFrameBytes(f.width, f.height);
    if (frameBytes > UINT32_MAX) return false;
    format_ = f;
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(frameBytes);
    const std::uint32_t handler = f.codec == AviCodec::MotionJpeg ? FourCC("MJPG") : 0;
    codecs::FieldWriter h;
    h.LE32(FourCC("RIFF"));
    h.LE32(0);  // patched by Finish
    h.LE32(FourCC("AVI "));
    h.LE32(FourCC("LIST"));
    h.LE32(192);
    h.LE32(FourCC("hdrl"));
    h.LE32(FourCC("avih"));
    h.LE32(56);
    const std::uint64_t microseconds = std::uint64_t{1000000} * f.scale / f.rate;
    h.LE32(microseconds > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(microseconds));
    h.LE32(0);  // largest bytes a second, patched
    h.LE32(0);  // padding granularity
    h.LE32(kAvifHasIndex);
    h.LE32(0);  // frames, patched
    h.LE32(0);  // initial frames
    h.LE32(1);  // streams
    h.LE32(imageBytes);
    h.LE32(static_cast<std::uint32_t>(f.width));
    h.LE32(static_cast<std::uint32_t>(f.height));
    h.Zeros(16);
    h.LE32(FourCC("LIST"));
    h.LE32(116);
    h.LE32(FourCC("strl"));
    h.LE32(FourCC("strh"));
    h.LE32(56);
    h.LE32(FourCC("vids"));
    h.LE32(handler);
    h.LE32(0);  // flags
    h.LE32(0);  // priority, language
    h.LE32(0);  // initial frames
    h.LE32(f.scale);
    h.LE32(f.rate);
    h.LE32(0);  // start
    h.LE32(0);  // length in frames, patched
    h.LE32(imageBytes);
    h.LE32(0);  // quality
    h.LE32(0);  // sample size: frames vary
    h.LE16(0);
    h.LE16(0);
    h.LE16(static_cast<std::uint32_t>(f.width));
    h.LE16(static_cast<std::uint32_t>(f.height));
    h.LE32(FourCC("strf"));
    h.LE32(40);
    h.LE32(40);
    h.LE32(static_cast<std::uint32_t>(f.width));
    h.LE32(static_cast<std::uint32_t>(f.height));  // positive: bottom-up
    h.LE16(1);
    h.LE16(24);
    h.LE32(handler);  // compression: none, or Motion JPEG
    h.LE32(imageBytes);
    h.Zeros(16);  // resolution, colours
    h.LE32(FourCC("LIST"));
    h.LE32(0);  // patched
    h.LE32(FourCC("movi"));
    if (!dest_.Write(h.data(), h.size())) return Failed();
    position_ = h.size();
    largestChunk_ = imageBytes;
    started_ = true;
    return true;
}

bool AviFile::WriteChunk(std::uint32_t id, std::span<const std::uint8_t> data) {
    codecs::FieldWriter head;
    head.LE32(id);
    head.LE32(static_cast<std::uint32_t>(data.size()));
    static constexpr std::uint8_t kPad = 0;
    const bool odd = (data.size() & 1) != 0;
    // Indexed first: running out of memory there leaves the file as it was.
    index_.push_back({static_cast<std::uint32_t>(position_ - kMoviCodeAt), static_cast<std::uint32_t>(data.size())});
    if (!dest_.Write(head.data(), head.size()) || !dest_.Write(data.data(), data.size()) ||
        (odd && !dest_.Write(&kPad, 1)))
        return Failed();
    position_ += 8 + data.size() + (odd ? 1 : 0);
    if (data.size() > largestChunk_) largestChunk_ = static_cast<std::uint32_t>(data.size());
    return true;
}

AviFrameResult AviFile::AddFrame(std::span<const std::uint8_t> bits) {
    if (!started_ || failed_) return AviFrameResult::Failed;
    if (bits.size() != AviFrameBytes(format_.width, format_.height)) return AviFrameResult::Refused;
    std::span<const std::uint8_t> chunk = bits;
    if (format_.codec == AviCodec::MotionJpeg) {
        // The rows bottom-up: the view starts at the last stored row and steps back.
        const std::size_t stride = bits.size() / static_cast<std::size_t>(format_.height);
        const ImageView picture{const_cast<std::uint8_t*>(bits.data()) + stride * (format_.height - 1), format_.width,
                                format_.height, 3, -static_cast<std::ptrdiff_t>(stride)};
        if (!EncodeBgrJPEG(picture, format_.quality, jpeg_)) return AviFrameResult::Refused;
        chunk = jpeg_;
    }
    // The frame, its padding, the whole index after it and its header must stay within the limit.
    const std::uint64_t after = position_ + 8 + chunk.size() + (chunk.size() & 1) + 8 + 16 * (index_.size() + 1);
    if (after > maxBytes_) return AviFrameResult::Refused;
    return WriteChunk(ChunkId(format_.codec), chunk) ? AviFrameResult::Written : AviFrameResult::Failed;
}

bool AviFile::PatchHeaders() {
    std::FILE* f = dest_.stream();
    const std::uint32_t frames = static_cast<std::uint32_t>(index_.size());
    const std::uint64_t perSecond = std::uint64_t{largestChunk_} * format_.rate / format_.scale;
    auto put = [&](long at, std::uint32_t value) {
        codecs::FieldWriter w;
        w.LE32(value);
        return std::fseek(f, at, SEEK_SET) == 0 && std::fwrite(w.data(), 1, w.size(), f) == w.size();
    };
    return put(kRiffSizeAt, static_cast<std::uint32_t>(position_ - 8)) &&
        put(kAvihAt + 4, perSecond > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(perSecond)) &&
        put(kAvihAt + 16, frames) && put(kAvihAt + 28, largestChunk_) && put(kStrhAt + 32, frames) &&
        put(kStrhAt + 36, largestChunk_) && put(kMoviSizeAt, static_cast<std::uint32_t>(idx1Start_ - kMoviCodeAt)) &&
        std::fseek(f, 0, SEEK_END) == 0;
}

bool AviFile::Finish() {
    if (!isOpen()) return false;
    if (!started_ || failed_ || index_.empty()) return dest_.Finish(false);
    idx1Start_ = position_;
    codecs::FieldWriter idx1;
    idx1.LE32(FourCC("idx1"));
    idx1.LE32(static_cast<std::uint32_t>(16 * index_.size()));
    const std::uint32_t id = ChunkId(format_.codec);
    for (const IndexEntry& e : index_) {
        idx1.LE32(id);
        idx1.LE32(kAviifKeyframe);
        idx1.LE32(e.offset);
        idx1.LE32(e.size);
    }
    if (!dest_.Write(idx1.data(), idx1.size())) return dest_.Finish(false);
    position_ += idx1.size();
    return dest_.Finish(PatchHeaders());
}

}  // namespace orv::kit
