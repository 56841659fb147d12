#include "draw/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/buffer.h"
#include "kit/channels.h"
#include "kit/colour_word.h"
#include "kit/gradient.h"
#include "kit/shapes.h"
#include "kit/text.h"
#include "layers/layer_table.h"
#include "process/working_copy.h"

namespace orv {

namespace {

std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v); }

// Inverts the current layer's alpha now and again when it leaves scope, so the layer's alpha
// sense is restored however the drawing between ends. Shapes drawn with alpha byte 0 in
// the inverted sense end opaque.
class InvertedAlphaScope {
  public:
    explicit InvertedAlphaScope(LayerSlot& slot) : slot_(slot) { InvertAlpha(slot_); }
    ~InvertedAlphaScope() { InvertAlpha(slot_); }
    InvertedAlphaScope(const InvertedAlphaScope&) = delete;
    InvertedAlphaScope& operator=(const InvertedAlphaScope&) = delete;

  private:
    LayerSlot& slot_;
};

// Lets `draw` paint the working copy and loads it back when it reports success.
template <class Draw>
void DrawOnWorkingCopy(EngineState& s, Draw draw) {
    if (!MakeWorkingCopy(s)) return;
    WorkingCopyScope scope(s);
    if (draw(WorkingCopy(s))) WriteBackWorkingCopy(s);
}

}  // namespace

GradientShape FindGradientShape(const char* name) {
    return name != nullptr && std::strcmp(name, "Linear") == 0 ? GradientShape::Linear : GradientShape::Radial;
}

double ShapeOpacity(int percent) { return static_cast<double>(static_cast<float>(percent) * 0.01f); }

void DrawRectangle(EngineState& s, int c1, int c2, int c3, int x1, int y1, int x2, int y2, int opacity) {
    LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr) return;
    // Corners are inclusive, in either order.
    const kit::RectD r{static_cast<double>(std::min(x1, x2)), static_cast<double>(std::min(y1, y2)),
                       static_cast<double>(std::max(x1, x2)) + 1.0, static_cast<double>(std::max(y1, y2)) + 1.0};
    const std::uint32_t colour = kit::MakeWord(Byte(c1), Byte(c2), Byte(c3), 0);
    InvertedAlphaScope inverted(*slot);
    DrawOnWorkingCopy(s, [&](const kit::ImageView& v) { return kit::FillRect(v, r, colour, ShapeOpacity(opacity)); });
}

void DrawEllipse(EngineState& s, int c1, int c2, int c3, int x1, int y1, int x2, int y2, int opacity) {
    if (CurrentImageSlot(s) == nullptr) return;
    const std::int64_t xl = std::min(x1, x2), yl = std::min(y1, y2);
    const std::int64_t rx = std::max<std::int64_t>((std::max<std::int64_t>(x1, x2) - xl) / 2, 1);
    const std::int64_t ry = std::max<std::int64_t>((std::max<std::int64_t>(y1, y2) - yl) / 2, 1);
    // Centred on the centre pixel's centre, reaching the outer edges of the pixels rx and ry
    // away.
    const double cx = static_cast<double>(xl + rx) + 0.5, cy = static_cast<double>(yl + ry) + 0.5;
    const std::uint32_t colour = kit::MakeWord(Byte(c3), Byte(c2), Byte(c1), 255);
    DrawOnWorkingCopy(s, [&](const kit::ImageView& v) {
        return kit::FillEllipse(v, cx, cy, static_cast<double>(rx) + 0.5, static_cast<double>(ry) + 0.5, colour,
                                ShapeOpacity(opacity));
    });
}

void DrawText(EngineState& s, int c1, int c2, int c3, int x, int y, const char* text, const char* font, int pixelSize) {
    if (!MakeWorkingCopy(s)) return;
    WorkingCopyScope scope(s);
    const int w = s.ImageWidth, h = s.ImageHeight;
    const auto pixels = s.ImagePixels();
    auto alphaPicture = kit::Buffer<std::uint8_t>::Allocate(pixels * 3);
    auto rgbPicture = kit::Buffer<std::uint8_t>::Allocate(pixels * 3);
    auto alphaPlane = kit::Buffer<std::uint8_t>::Allocate(pixels);
    const kit::ImageView copy = WorkingCopy(s);
    const kit::ImageView rgb{rgbPicture.data(), w, h, 3, static_cast<std::ptrdiff_t>(w) * 3};
    const kit::ImageView alphaGrey{alphaPicture.data(), w, h, 3, static_cast<std::ptrdiff_t>(w) * 3};
    const kit::ImageView alpha{alphaPlane.data(), w, h, 1, w};
    kit::SplitRGBA(copy, rgb, alpha);
    // The layer's alpha as a grey picture takes the same text in white, so the text's pixels
    // become opaque, partly so at its smoothed edges.
    kit::AlphaToGrey(copy.data, alphaPicture.data(), pixels);
    const kit::TextBox box{x, y, w, h};
    if (!kit::DrawSmoothText(rgb, text, font, pixelSize, box, kit::MakeWord(Byte(c1), Byte(c2), Byte(c3)))) return;
    kit::DrawSmoothText(alphaGrey, text, font, pixelSize, box, 0xFFFFFFu);
    kit::CombineRGBA(rgb, alpha, copy);
    kit::GreyToAlpha(alphaPicture.data(), copy.data, pixels);
    WriteBackWorkingCopy(s);
}

void DrawGradient(EngineState& s, const int (&colours)[4][3], int count, int x1, int y1, int x2, int y2,
                  const char* mode) {
    LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr || count < 0) return;
    auto word = [&](int i, std::uint8_t alpha) {
        return kit::MakeWord(Byte(colours[i][2]), Byte(colours[i][1]), Byte(colours[i][0]), alpha);
    };
    kit::GradientStop stops[kit::kMaxGradientStops];
    int n;
    if (count <= 1) {
        // One colour fading from (count 0) or to (count 1) transparency in the inverted
        // alpha sense of the drawing: alpha byte 255 ends transparent.
        n = 2;
        stops[0] = {word(0, count == 0 ? 255 : 0), 0.0};
        stops[1] = {word(0, count == 0 ? 0 : 255), 100.0};
    } else {
        n = std::min(count, kit::kMaxGradientStops);
        const int step = 100 / (n - 1);
        for (int i = 0; i < n; ++i) stops[i] = {word(i, 0), static_cast<double>(i * step)};
    }
    const GradientShape shape = FindGradientShape(mode);
    InvertedAlphaScope inverted(*slot);
    DrawOnWorkingCopy(s, [&](const kit::ImageView& v) {
        if (shape == GradientShape::Linear) return kit::GradientLinear(v, x1, y1, x2, y2, stops, n);
        const std::int64_t dx = static_cast<std::int64_t>(x2) - x1, dy = static_cast<std::int64_t>(y2) - y1;
        const double fx = static_cast<double>(dx), fy = static_cast<double>(dy);
        const double radius = std::trunc(std::sqrt(fx * fx + fy * fy));
        return kit::GradientRadial(v, x1, y1, radius, stops, n);
    });
}

}  // namespace orv
