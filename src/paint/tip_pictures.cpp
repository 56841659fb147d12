// The grit picture and the tip picture of SetTool: a picture file greyed into the grit maps
// or resampled into the tip. A picture that cannot be read or used changes nothing here and
// reports nothing, so the scatter and the disc stand.
#include <cstring>
#include <new>

#include "kit/grey.h"
#include "kit/image_file.h"
#include "kit/resample.h"
#include "paint/tip.h"
#include "script/effect_runner.h"

namespace orv {

bool BuildGritPicture(EngineState& s, const char* path) {
    auto picture = kit::ReadImageToRGBA(path);
    if (!picture) return false;
    const int w = picture->width, h = picture->height;
    const int square = s.tool.Size + kGritMargin;
    // The crops need a picture wider and taller than the tip plus the margin.
    if (w <= square || h <= square) return false;
    kit::Buffer<std::uint8_t> grey;
    try {
        grey = kit::Buffer<std::uint8_t>::Allocate(kit::ElementCount(w, h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const kit::ImageView greyView{grey.data(), w, h, 1, w};
    if (!kit::ToGrey8(picture->view(), greyView)) return false;
    picture.reset();

    const std::size_t side = ToolSide(s);
    // The map is an s x s picture for the overlay: the crop is clipped to it.
    const int rows = std::min<int>(square, static_cast<int>(side)), columns = rows;
    for (int k = 0; k < kGritMapCount; ++k) {
        s.tip.GritInUse = GritCursor{k, 0};
        std::uint8_t* map = s.tip.GritMaps[static_cast<std::size_t>(k)].data();
        std::memset(map, 255, (side + kGritMargin) * (side + kGritMargin));
        const int x = Draw(s.random) % (w - square);
        const int y = Draw(s.random) % (h - square);
        for (int i = 0; i < rows; ++i)
            std::memcpy(map + static_cast<std::size_t>(i) * side, greyView.row(y + i) + x,
                        static_cast<std::size_t>(columns));
    }
    s.tool.DrawingLengthLeft = s.tool.DrawingLength;
    return true;
}

bool BuildTipPicture(EngineState& s, const char* path, int effectValue) {
    auto picture = kit::ReadImageToRGBA(path);
    if (!picture) return false;
    const int n = s.tool.Size;
    kit::Buffer<std::uint8_t> sized, grey;
    try {
        const std::size_t cells = kit::ElementCount(n > 0 ? n : 0, n > 0 ? n : 0);
        sized = kit::Buffer<std::uint8_t>::Allocate(kit::ElementCount(cells, 4));
        grey = kit::Buffer<std::uint8_t>::Allocate(cells);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const kit::ImageView sizedView{sized.data(), n, n, 4, static_cast<std::ptrdiff_t>(n) * 4};
    // Reduce when the picture is wider than the tip, else enlarge; only the width decides.
    const bool reduce = n < picture->width;
    bool resampled = false;
    try {
        resampled = n > 0 &&
            kit::Resample(picture->view(), sizedView,
                          reduce ? kit::ResampleFilter::AreaAverage : kit::ResampleFilter::Bilinear);
    } catch (const std::bad_alloc&) {}
    s.tool.DrawingLengthLeft = s.tool.DrawingLength;
    if (!resampled) return false;
    picture.reset();

    script::EffectRun effect;
    if (effect.Start()) {
        if (effect.AddEffect(51, 1)) {
            effect.SetEffectValue(0, 3, effectValue);
            effect.SetEffectValue(0, 4, 100);
            effect.RunOnImage(sizedView);
        }
        effect.Finish();
    }
    const kit::ImageView greyView{grey.data(), n, n, 1, n};
    if (!kit::ToGrey8(sizedView, greyView)) return false;
    const std::size_t side = ToolSide(s);
    std::uint16_t* plane = s.tip.TipPlane.data();
    std::memset(plane, 0, side * side * sizeof(std::uint16_t));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            plane[static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)] =
                TipValue(static_cast<double>(greyView.row(y)[x] * 256) * static_cast<double>(s.tool.TipStrength));
    return true;
}

}  // namespace orv
