#include "kit/flood_fill.h"

#include <vector>

#include "kit/buffer.h"
#include "kit/colour_word.h"

namespace orv::kit {

namespace {

bool Fillable(const ImageView& p) { return !p.empty() && (p.bytesPerPixel == 3 || p.bytesPerPixel == 4); }

// The match test and the paint of one pixel, fixed for one call.
struct Painter {
    int r, g, b;
    std::int64_t tolerance;
    std::uint8_t paint[4];
    int paintBytes;

    bool Matches(const std::uint8_t* p) const { return ColourDistance(p[0], p[1], p[2], r, g, b) <= tolerance; }
    void Paint(std::uint8_t* p) const {
        for (int c = 0; c < paintBytes; ++c) p[c] = paint[c];
    }
};

Painter MakePainter(const ImageView& picture, int r, int g, int b, std::int64_t tolerance, std::uint32_t colour,
                    AlphaWrite alpha) {
    Painter m{r, g, b, tolerance, {WordByte(colour, 0), WordByte(colour, 1), WordByte(colour, 2), WordByte(colour, 3)}, 3};
    if (picture.bytesPerPixel == 4 && alpha == AlphaWrite::Write) m.paintBytes = 4;
    return m;
}

// One bit a pixel: set once a pixel has been painted, so that a fill colour that itself lies
// within the tolerance never makes the fill revisit its own work.
class VisitedBits {
public:
    VisitedBits(int width, int height)
        : words_(static_cast<std::size_t>(width + 63) / 64),
          bits_(Buffer<std::uint64_t>::Allocate(words_ * static_cast<std::size_t>(height))) {}
    bool Test(int x, int y) const { return (Word(x, y) >> (x & 63)) & 1u; }
    void Set(int x, int y) { Word(x, y) |= std::uint64_t{1} << (x & 63); }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * words_ + static_cast<std::size_t>(x >> 6); }
    std::uint64_t Word(int x, int y) const { return bits_[Index(x, y)]; }
    std::uint64_t& Word(int x, int y) { return bits_[Index(x, y)]; }
    std::size_t words_;
    Buffer<std::uint64_t> bits_;
};

struct Span {
    int x1, x2, y, dy;
};

}  // namespace

bool FloodFill(const ImageView& picture, int seedX, int seedY, std::uint32_t colour, std::int64_t tolerance,
               AlphaWrite alpha) {
    if (!Fillable(picture) || seedX < 0 || seedY < 0 || seedX >= picture.width || seedY >= picture.height) return false;
    const int bpp = picture.bytesPerPixel, w = picture.width, h = picture.height;
    const std::uint8_t* seed = picture.row(seedY) + static_cast<std::ptrdiff_t>(seedX) * bpp;
    const Painter m = MakePainter(picture, seed[0], seed[1], seed[2], tolerance, colour, alpha);
    if (!m.Matches(seed)) return true;
    VisitedBits visited(w, h);
    auto pixel = [&](int x, int y) { return picture.row(y) + static_cast<std::ptrdiff_t>(x) * bpp; };
    auto inside = [&](int x, int y) { return !visited.Test(x, y) && m.Matches(pixel(x, y)); };
    auto set = [&](int x, int y) {
        m.Paint(pixel(x, y));
        visited.Set(x, y);
    };

    // Span filling: each stacked span is a run of the row y, seen from the row y - dy, whose
    // pixels may start new runs; runs are painted whole, and only the parts of a run that
    // reach past its parent look back into the parent's row.
    std::vector<Span> stack;
    stack.push_back({seedX, seedX, seedY, 1});
    if (seedY > 0) stack.push_back({seedX, seedX, seedY - 1, -1});
    auto push = [&](int a, int b, int y, int dy) {
        if (y >= 0 && y < h && a <= b) stack.push_back({a, b, y, dy});
    };
    while (!stack.empty()) {
        Span s = stack.back();
        stack.pop_back();
        int x = s.x1;
        if (inside(x, s.y)) {
            while (x > 0 && inside(x - 1, s.y)) set(--x, s.y);
            if (x < s.x1) push(x, s.x1 - 1, s.y - s.dy, -s.dy);
        }
        int x1 = s.x1;
        while (x1 <= s.x2) {
            while (x1 < w && inside(x1, s.y)) set(x1++, s.y);
            if (x1 > x) push(x, x1 - 1, s.y + s.dy, s.dy);
            if (x1 - 1 > s.x2) push(s.x2 + 1, x1 - 1, s.y - s.dy, -s.dy);
            ++x1;
            while (x1 < s.x2 && !inside(x1, s.y)) ++x1;
            x = x1;
        }
    }
    return true;
}

bool ColorReplace(const ImageView& picture, std::uint32_t oldColour, std::uint32_t newColour, std::int64_t tolerance,
                  AlphaWrite alpha) {
    if (!Fillable(picture)) return false;
    const Painter m = MakePainter(picture, WordByte(oldColour, 0), WordByte(oldColour, 1), WordByte(oldColour, 2),
                                  tolerance, newColour, alpha);
    const int bpp = picture.bytesPerPixel;
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width; ++x, p += bpp)
            if (m.Matches(p)) m.Paint(p);
    }
    return true;
}

}  // namespace orv::kit
