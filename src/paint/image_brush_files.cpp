// The image brush's pictures: resampling to the tool size, reading from and writing to files.
#include <new>
#include <utility>

#include "engine/engine_state.h"
#include "kit/image_file.h"
#include "kit/image_write.h"
#include "kit/resample.h"
#include "layers/transfer.h"
#include "paint/image_brush.h"

namespace orv {

namespace {

// Wraps the brush's own memory without copying it, so the view is valid only while that buffer
// lives. A pixel is four 16-bit values, 8 bytes, so a 100-pixel row has a stride of 800.
kit::ImageView View64(BrushPicture& b) {
    return {reinterpret_cast<std::uint8_t*>(b.Pixels.data()), b.Width, b.Height, 8,
            static_cast<std::ptrdiff_t>(b.Width) * 8};
}

}  // namespace

// The destination must arrive allocated with its size set. Width alone picks the filter: 64 to 32
// averages, 32 to 32 interpolates, whatever the heights.
void ResampleBrush(const BrushPicture& from, BrushPicture& to) {
    const kit::ImageView source = View64(const_cast<BrushPicture&>(from));
    const kit::ImageView destination = View64(to);
    // An empty picture leaves the destination as it was.
    kit::Resample(source, destination,
                  to.Width < from.Width ? kit::ResampleFilter::AreaAverage : kit::ResampleFilter::Bilinear);
}

void LoadImageBrush(EngineState& s, const char* path) {
    if (path == nullptr) return;
    auto picture = kit::ReadImageToRGBA(path);
    if (!picture) return;
    if (picture->width > s.ToolBufferSize || picture->height > s.ToolBufferSize) return;
    BrushPicture& brush = s.imageBrush.ImageBrush;
    // Dropped only once the file has been read and fits ToolBufferSize, so a rejected picture
    // leaves the old brush in place. The new one is filled apart and moved in last; a throw on the
    // way leaves an empty brush, not a half-converted one.
    brush = BrushPicture{};
    BrushPicture made;
    made.Width = picture->width;
    made.Height = picture->height;
    made.Pixels = kit::Buffer<std::uint16_t>::Allocate(kit::ElementCount(made.Width, made.Height, 4));
    ConvertRGBA32ToRGBA64(picture->pixels.data(), made.Pixels.data(), made.Width, made.Height);
    brush = std::move(made);
}

void SaveImageBrush(EngineState& s, const char* path) {
    BrushPicture& brush = s.imageBrush.ImageBrush;
    if (!brush.Pixels.present() || path == nullptr) return;
    const std::size_t pixels = static_cast<std::size_t>(brush.Width) * static_cast<std::size_t>(brush.Height);
    auto rgba = kit::Buffer<std::uint8_t>::Allocate(pixels * 4);
    ConvertRGBA64ToRGBA32(brush.Pixels.data(), rgba.data(), brush.Width, brush.Height);
    kit::FileDest dest(path);
    if (!dest.isOpen()) return;
    // 2834 pixels per metre: 72 dots per inch.
    const kit::Resolution resolution{2834, 2834, 1};
    const kit::ImageView picture{rgba.data(), brush.Width, brush.Height, 4,
                                 static_cast<std::ptrdiff_t>(brush.Width) * 4};
    // WritePNG runs first, as the argument, so Finish gets its result after the writing has ended.
    dest.Finish(kit::WritePNG(dest, picture, &resolution));
}

}  // namespace orv
