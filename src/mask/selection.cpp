#include "mask/selection.h"

#include <algorithm>
#include <cmath>

#include "draw/fill.h"
#include "kit/buffer.h"
#include "kit/colour_word.h"
#include "kit/flood_fill.h"
#include "kit/named_table.h"
#include "kit/shapes.h"
#include "layers/transfer.h"
#include "mask/mask_ops.h"
#include "process/working_copy.h"

namespace orv {

int SelectionGrey(int level) { return static_cast<int>(std::clamp(level, 0, 100) * 2.559); }

namespace {

// Draws a shape in the level's grey into a grey picture of the whole mask and reads the
// picture back: the shape's pixels take the grey, and every other element passes through
// 8 bits on the way.
template <class Draw>
void MaskShape(EngineState& s, int level, Draw draw) {
    if (!MaskReady(s) || s.ImagePixels() == 0) return;
    const auto grey = static_cast<std::uint8_t>(SelectionGrey(level));
    const auto stride = static_cast<std::ptrdiff_t>(s.ImageWidth) * 3;
    auto picture = kit::Buffer<std::uint8_t>::Allocate(s.ImagePixels() * 3);
    SaveMask(s, picture.data(), stride);
    const kit::ImageView view{picture.data(), s.ImageWidth, s.ImageHeight, 3, stride};
    if (draw(view, kit::MakeWord(grey, grey, grey))) LoadMask(s, picture.data(), stride, s.ImageWidth, s.ImageHeight);
}

}  // namespace

void MaskRectangle(EngineState& s, int x1, int y1, int x2, int y2, int level) {
    // The corners are inclusive, in either order.
    const kit::RectD r{static_cast<double>(std::min(x1, x2)), static_cast<double>(std::min(y1, y2)),
                       static_cast<double>(std::max(x1, x2)) + 1.0, static_cast<double>(std::max(y1, y2)) + 1.0};
    MaskShape(s, level, [&](const kit::ImageView& v, std::uint32_t grey) { return kit::FillRect(v, r, grey, 1.0); });
}

void MaskEllipse(EngineState& s, int x1, int y1, int x2, int y2, int level) {
    const std::int64_t xl = std::min(x1, x2), yl = std::min(y1, y2);
    const std::int64_t rx = (std::max<std::int64_t>(x1, x2) - xl) / 2, ry = (std::max<std::int64_t>(y1, y2) - yl) / 2;
    // The centre pixel's centre, with radii reaching the outer edges of the pixels
    // rx and ry away, so that the ellipse spans pixels xl ... xl + 2 rx.
    const double cx = static_cast<double>(xl + rx) + 0.5, cy = static_cast<double>(yl + ry) + 0.5;
    MaskShape(s, level, [&](const kit::ImageView& v, std::uint32_t grey) {
        return kit::FillEllipse(v, cx, cy, static_cast<double>(rx) + 0.5, static_cast<double>(ry) + 0.5, grey, 1.0);
    });
}

void MaskWand(EngineState& s, int x, int y, int tolerance, int level, const char* modeName) {
    const std::int64_t t = FillTolerance(tolerance);
    const int v = SelectionGrey(level);
    if (!MaskReady(s) || x < 0 || y < 0 || x >= s.ImageWidth || y >= s.ImageHeight) return;
    if (!MakeWorkingCopy(s)) return;
    WorkingCopyScope scope(s);
    const WandModeName* named = kit::FindNamed(kWandModes, modeName);
    if (named == nullptr) return;
    const WandMode mode = named->mode;
    const kit::ImageView copy = WorkingCopy(s);
    // A fully transparent clicked pixel reads as white.
    const std::uint32_t clicked = ReaderColourToWord(ColorAtSurface(s, x, y));
    const int r = kit::WordByte(clicked, 0), g = kit::WordByte(clicked, 1), b = kit::WordByte(clicked, 2);
    auto selectMarker = [&](std::uint32_t marker) {
        CreateMaskFromColor(s, copy.data, kit::WordByte(marker, 0), kit::WordByte(marker, 1), kit::WordByte(marker, 2),
                            v);
    };
    switch (mode) {
    case WandMode::NonContiguous: {
        const std::uint32_t marker = FindUnusedColor(copy.data, s.ImagePixels());
        if (kit::ColorReplace(copy, clicked, marker, t, kit::AlphaWrite::Keep)) selectMarker(marker);
        break;
    }
    case WandMode::Contiguous: {
        const std::uint32_t marker = FindUnusedColor(copy.data, s.ImagePixels());
        if (kit::FloodFill(copy, x, y, marker, t, kit::AlphaWrite::Keep)) selectMarker(marker);
        break;
    }
    case WandMode::ColorRange: CreateMaskFromColorRange(s, copy.data, r, g, b, tolerance, v); break;
    case WandMode::LuminanceRange: CreateMaskFromLuminanceRange(s, copy.data, r, g, b, tolerance, v); break;
    case WandMode::HueRange: CreateMaskFromHueRange(s, copy.data, r, g, b, tolerance, v); break;
    }
}

}  // namespace orv
