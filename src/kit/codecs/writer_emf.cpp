// Enhanced-metafile writer: a header record, one StretchDIBits record carrying the picture
// as a bottom-up 24-bit device-independent bitmap drawn at its own size, and the end record.
// Device units are pixels of a reference device of about 96 dots per inch. The frame, in
// hundredths of a millimetre, spans the whole picture, and the reference device's size in
// pixels and millimetres is chosen with exactly the frame's ratio of pixels to millimetres, so
// that a player converting the frame to device pixels gets the picture's own size, not one
// off by the rounding of whole millimetres.
#include <cstdint>
#include <vector>

#include "kit/codecs/writer_common.h"
#include "kit/image_write.h"

namespace orv::kit {
namespace {

constexpr std::uint32_t kHeaderRecord = 1, kStretchDIBitsRecord = 81, kEndRecord = 14;
constexpr std::uint32_t kHeaderSize = 88, kStretchFixedSize = 80, kInfoHeaderSize = 40, kEndSize = 20;
constexpr std::uint32_t kSourceCopy = 0x00CC0020;
constexpr int kDotsPerInch = 96;
// The reference device is this many times the picture's size, in pixels and in (hundredths
// of) millimetres alike; the limit keeps its pixel size within 32 bits.
constexpr int kDeviceScale = 100;
constexpr int kMaxSide = 1000000;

// Hundredths of a millimetre covered by `pixels` device pixels.
constexpr std::int64_t FrameUnits(std::int64_t pixels) { return (pixels * 2540 + kDotsPerInch / 2) / kDotsPerInch; }

}  // namespace

bool WriteEMF(FileDest& dest, const ImageView& rgb) {
    if (!dest.isOpen() || !codecs::WritablePicture(rgb, {3}, kMaxSide)) return false;
    const std::uint64_t rowSize = (static_cast<std::uint64_t>(rgb.width) * 3 + 3) & ~std::uint64_t{3};
    const std::uint64_t bitsSize = rowSize * static_cast<std::uint64_t>(rgb.height);
    const std::uint64_t stretchSize = kStretchFixedSize + kInfoHeaderSize + bitsSize;
    const std::uint64_t fileSize = kHeaderSize + stretchSize + kEndSize;
    if (fileSize > 0x7FFFFFFFu) return false;
    const auto width = static_cast<std::uint32_t>(rgb.width), height = static_cast<std::uint32_t>(rgb.height);

    codecs::FieldWriter head;
    head.LE32(kHeaderRecord);
    head.LE32(kHeaderSize);
    head.LE32(0);  // bounds, device units
    head.LE32(0);
    head.LE32(width - 1);
    head.LE32(height - 1);
    const auto frameWidth = static_cast<std::uint32_t>(FrameUnits(rgb.width));
    const auto frameHeight = static_cast<std::uint32_t>(FrameUnits(rgb.height));
    head.LE32(0);  // frame
    head.LE32(0);
    head.LE32(frameWidth);
    head.LE32(frameHeight);
    head.Text(" EMF");
    head.LE32(0x10000);  // version
    head.LE32(static_cast<std::uint32_t>(fileSize));
    head.LE32(3);  // records
    head.LE16(1);  // handles: the reserved one
    head.LE16(0);
    head.LE32(0);  // description length and offset
    head.LE32(0);
    head.LE32(0);                     // palette entries
    head.LE32(width * kDeviceScale);  // reference device in pixels
    head.LE32(height * kDeviceScale);
    head.LE32(frameWidth);  // and in millimetres: kDeviceScale times the frame, as for the pixels
    head.LE32(frameHeight);

    head.LE32(kStretchDIBitsRecord);
    head.LE32(static_cast<std::uint32_t>(stretchSize));
    head.LE32(0);  // bounds
    head.LE32(0);
    head.LE32(width - 1);
    head.LE32(height - 1);
    head.LE32(0);  // destination x, y
    head.LE32(0);
    head.LE32(0);  // source x, y, width, height
    head.LE32(0);
    head.LE32(width);
    head.LE32(height);
    head.LE32(kStretchFixedSize);  // bitmap information: offset and size
    head.LE32(kInfoHeaderSize);
    head.LE32(kStretchFixedSize + kInfoHeaderSize);  // bits: offset and size
    head.LE32(static_cast<std::uint32_t>(bitsSize));
    head.LE32(0);  // colours are RGB values
    head.LE32(kSourceCopy);
    head.LE32(width);  // destination width, height
    head.LE32(height);
    head.LE32(kInfoHeaderSize);
    head.LE32(width);
    head.LE32(height);  // bottom-up
    head.LE16(1);
    head.LE16(24);
    head.LE32(0);  // no compression
    head.LE32(static_cast<std::uint32_t>(bitsSize));
    head.LE32(0);
    head.LE32(0);
    head.LE32(0);
    head.LE32(0);
    if (!dest.Write(head.data(), head.size())) return false;

    std::vector<std::uint8_t> line(rowSize, 0);
    for (int y = rgb.height - 1; y >= 0; --y) {
        codecs::ReverseRgbRow(rgb.row(y), rgb.width, line.data());
        if (!dest.Write(line.data(), line.size())) return false;
    }

    codecs::FieldWriter end;
    end.LE32(kEndRecord);
    end.LE32(kEndSize);
    end.LE32(0);   // palette entries
    end.LE32(16);  // offset of the (empty) palette
    end.LE32(kEndSize);
    return dest.Write(end.data(), end.size());
}

}  // namespace orv::kit
