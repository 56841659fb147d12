// Thumbnails and web pictures: read, drop alpha, scale, write. Each step frees what the
// step before it made as soon as it is used, so at most the decoded picture, its RGB copy and
// the small result exist at once.
#include "exchange/preview.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "exchange/file_write.h"
#include "kit/buffer.h"
#include "kit/image_file.h"
#include "kit/image_write.h"
#include "kit/resample.h"

namespace orv {
namespace {

struct RgbPicture {
    int width = 0;
    int height = 0;
    kit::Buffer<std::uint8_t> pixels;

    kit::ImageView view() { return {pixels.data(), width, height, 3, static_cast<std::ptrdiff_t>(width) * 3}; }
};

RgbPicture Allocate(int width, int height) {
    RgbPicture picture{width, height, {}};
    picture.pixels = kit::Buffer<std::uint8_t>::Allocate(kit::ElementCount(width, height, 3));
    return picture;
}

// The file's picture without its alpha; none when it cannot be read.
std::optional<RgbPicture> ReadRgb(const char* source) {
    if (source == nullptr) return std::nullopt;
    std::optional<kit::OwnedImage> decoded = kit::ReadImageToRGBA(source);
    if (!decoded || decoded->width < 1 || decoded->height < 1 || decoded->bytesPerPixel != 4) return std::nullopt;
    RgbPicture rgb = Allocate(decoded->width, decoded->height);
    const std::size_t pixels = static_cast<std::size_t>(rgb.width) * static_cast<std::size_t>(rgb.height);
    const std::uint8_t* from = decoded->pixels.data();
    std::uint8_t* to = rgb.pixels.data();
    for (std::size_t i = 0; i < pixels; ++i) std::memcpy(to + 3 * i, from + 4 * i, 3);
    return rgb;
}

// Area averaging when both sides shrink, bilinear otherwise; the same size is a copy.
bool Scale(RgbPicture& from, RgbPicture& to) {
    if (from.width == to.width && from.height == to.height) {
        std::memcpy(to.pixels.data(), from.pixels.data(), from.pixels.size());
        return true;
    }
    const bool reduce = from.width > to.width && from.height > to.height;
    return kit::Resample(from.view(), to.view(),
                         reduce ? kit::ResampleFilter::AreaAverage : kit::ResampleFilter::Bilinear);
}

template <class SizeRule, class Write>
void MakePreview(const char* source, const char* destination, SizeRule sizeRule, Write write) {
    if (destination == nullptr) return;
    std::optional<RgbPicture> rgb = ReadRgb(source);
    if (!rgb) return;
    const std::optional<PreviewSize> size = sizeRule(rgb->width, rgb->height);
    if (!size) return;
    RgbPicture scaled = Allocate(size->width, size->height);
    const bool ok = Scale(*rgb, scaled);
    rgb.reset();
    if (!ok) return;
    kit::FileDest dest(destination);
    dest.Finish(write(dest, scaled.view()));
}

}  // namespace

std::optional<PreviewSize> ThumbnailSize(int width, int height) {
    if (width < 1 || height < 1) return std::nullopt;
    const double w = width, h = height;
    if (width > height) return PreviewSize{kThumbnailSide, std::max(1, static_cast<int>(std::trunc((100.0 / w) * h)))};
    return PreviewSize{std::max(1, static_cast<int>(std::trunc((100.0 / h) * w))), kThumbnailSide};
}

std::optional<PreviewSize> WebPicSize(int width, int height, int boxWidth, int boxHeight) {
    if (width < 1 || height < 1 || boxWidth < 1 || boxHeight < 1) return std::nullopt;
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    const float boxRatio = static_cast<float>(boxWidth) / static_cast<float>(boxHeight);
    // The computed side is clamped before it becomes an int: rounding can put it past the box.
    const auto side = [](float value, int limit) {
        return static_cast<int>(std::clamp(std::trunc(value), 1.0f, static_cast<float>(limit)));
    };
    if (fw / fh < boxRatio) {
        if (height <= boxHeight) return PreviewSize{width, height};
        return PreviewSize{side(fw * (static_cast<float>(boxHeight) / fh), boxWidth), boxHeight};
    }
    if (width <= boxWidth) return PreviewSize{width, height};
    return PreviewSize{boxWidth, side(fh * (static_cast<float>(boxWidth) / fw), boxHeight)};
}

void MakeThumbnail(const char* source, const char* destination) {
    MakePreview(source, destination, ThumbnailSize,
                [](kit::FileDest& dest, const kit::ImageView& rgb) { return kit::WriteBMP(dest, rgb, nullptr); });
}

void MakeWebPic(const char* source, const char* destination, int boxWidth, int boxHeight) {
    MakePreview(
        source, destination, [&](int w, int h) { return WebPicSize(w, h, boxWidth, boxHeight); },
        [](kit::FileDest& dest, const kit::ImageView& rgb) {
            return kit::WriteJPEG(dest, rgb, kJpegQuality, nullptr);
        });
}

}  // namespace orv
