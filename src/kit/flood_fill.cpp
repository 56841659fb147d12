#include "kit/flood_fill.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "kit/buffer.h"
#include "kit/colour_word.h"
#include "kit/flood_fill_rows.h"
#include "kit/simd/kernel.h"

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
    Painter m{r, g, b, tolerance, {WordByte(colour, 0), WordByte(colour, 1), WordByte(colour, 2), WordByte(colour, 3)},
              3};
    if (picture.bytesPerPixel == 4 && alpha == AlphaWrite::Write) m.paintBytes = 4;
    return m;
}

struct Span {
    int x1, x2, y, dy;
};

constexpr simd::Kernel<int (*)(const std::uint8_t*, int, int, int, int, std::int32_t)> kLeadingMatches4({
    .scalar = &flood_rows::LeadingMatches4,
    .avx2 = ORV_SIMD_X86_BUILD(&flood_rows::LeadingMatches4Avx2),
});
constexpr simd::Kernel<void (*)(std::uint8_t*, int, int, int, int, std::int32_t, std::uint32_t, std::uint32_t)>
    kReplaceRow4({
        .scalar = &flood_rows::ReplaceRow4,
        .avx2 = ORV_SIMD_X86_BUILD(&flood_rows::ReplaceRow4Avx2),
    });

// Writes the 4-byte word into n pixels, or only its colour bytes when the alpha stays.
void PaintRun4(std::uint8_t* p, int n, const std::uint8_t paint[4], bool withAlpha) {
    if (withAlpha) {
        for (int i = 0; i < n; ++i) std::memcpy(p + i * 4, paint, 4);
        return;
    }
    for (int i = 0; i < n; ++i) {
        p[i * 4] = paint[0];
        p[i * 4 + 1] = paint[1];
        p[i * 4 + 2] = paint[2];
    }
}

// The span fill for one picture, its pixel size fixed at compile time so that the run scans
// and paints are tight loops.
//
// Each stacked span is a run of the row y, seen from the row y - dy, whose pixels may start
// new runs; runs are painted whole, and only the parts of a run that reach past its parent
// look back into the parent's row. A bit a pixel records what has been painted, so that a
// fill colour that itself lies within the tolerance never makes the fill revisit its work.
template <int Bpp>
class SpanFill {
  public:
    SpanFill(const ImageView& picture, const Painter& painter)
        : picture_(picture),
          painter_(painter),
          words_(static_cast<std::size_t>(picture.width + 63) / 64),
          visited_(Buffer<std::uint64_t>::Allocate(words_ * static_cast<std::size_t>(picture.height))) {}

    void Run(int seedX, int seedY) {
        const int h = picture_.height;
        stack_.push_back({seedX, seedX, seedY, 1});
        if (seedY > 0) stack_.push_back({seedX, seedX, seedY - 1, -1});
        auto push = [&](int a, int b, int y, int dy) {
            if (y >= 0 && y < h && a <= b) stack_.push_back({a, b, y, dy});
        };
        while (!stack_.empty()) {
            const Span s = stack_.back();
            stack_.pop_back();
            int x1 = s.x1, x = s.x1;
            if (Inside(x, s.y)) {
                while (x > 0 && Inside(x - 1, s.y)) --x;
                if (x < x1) {
                    Paint(s.y, x, x1);
                    push(x, x1 - 1, s.y - s.dy, -s.dy);
                }
            }
            while (x1 <= s.x2) {
                const int end = RunEnd(s.y, x1);
                Paint(s.y, x1, end);
                x1 = end;
                if (x1 > x) push(x, x1 - 1, s.y + s.dy, s.dy);
                if (x1 - 1 > s.x2) push(s.x2 + 1, x1 - 1, s.y - s.dy, -s.dy);
                ++x1;
                while (x1 < s.x2 && !Inside(x1, s.y)) ++x1;
                x = x1;
            }
        }
    }

  private:
    std::uint8_t* Pixel(int x, int y) const { return picture_.row(y) + static_cast<std::ptrdiff_t>(x) * Bpp; }
    std::uint64_t* VisitedRow(int y) { return visited_.data() + static_cast<std::size_t>(y) * words_; }

    // The tolerance held to the distances that occur, so that it fits the vector lanes.
    std::int32_t Tolerance32() const {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(painter_.tolerance, -1, kMaxColourDistance));
    }

    bool Inside(int x, int y) { return !((VisitedRow(y)[x >> 6] >> (x & 63)) & 1u) && painter_.Matches(Pixel(x, y)); }

    // The first pixel from x on (x itself included) that is painted or does not match.
    int RunEnd(int y, int x) {
        const int w = picture_.width;
        const std::uint64_t* visited = VisitedRow(y);
        const std::uint8_t* p = Pixel(x, y);
        while (x < w) {
            const int chunkEnd = std::min((x | 63) + 1, w);
            const std::uint64_t painted = visited[x >> 6] >> (x & 63);
            const int limit = painted != 0 ? std::min(x + std::countr_zero(painted), chunkEnd) : chunkEnd;
            if constexpr (Bpp == 4 && std::endian::native == std::endian::little) {
                const int matched = kLeadingMatches4()(p, limit - x, painter_.r, painter_.g, painter_.b, Tolerance32());
                x += matched;
                p += static_cast<std::ptrdiff_t>(matched) * 4;
            } else {
                while (x < limit && painter_.Matches(p)) {
                    ++x;
                    p += Bpp;
                }
            }
            if (x < chunkEnd) break;
        }
        return x;
    }

    // Paints [a, b) of row y and marks it painted.
    void Paint(int y, int a, int b) {
        if (a >= b) return;
        std::uint8_t* p = Pixel(a, y);
        if constexpr (Bpp == 4) {
            PaintRun4(p, b - a, painter_.paint, painter_.paintBytes == 4);
        } else {
            for (int x = a; x < b; ++x, p += Bpp) painter_.Paint(p);
        }
        std::uint64_t* visited = VisitedRow(y);
        while (a < b) {
            const int upto = std::min((a | 63) + 1, b);
            const int count = upto - a;
            const std::uint64_t bits = count == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << count) - 1) << (a & 63);
            visited[a >> 6] |= bits;
            a = upto;
        }
    }

    const ImageView& picture_;
    const Painter& painter_;
    std::size_t words_;
    Buffer<std::uint64_t> visited_;
    std::vector<Span> stack_;
};

}  // namespace

bool FloodFill(const ImageView& picture, int seedX, int seedY, std::uint32_t colour, std::int64_t tolerance,
               AlphaWrite alpha) {
    if (!Fillable(picture) || seedX < 0 || seedY < 0 || seedX >= picture.width || seedY >= picture.height) return false;
    const std::uint8_t* seed = picture.row(seedY) + static_cast<std::ptrdiff_t>(seedX) * picture.bytesPerPixel;
    const Painter m = MakePainter(picture, seed[0], seed[1], seed[2], tolerance, colour, alpha);
    if (!m.Matches(seed)) return true;
    if (picture.bytesPerPixel == 4)
        SpanFill<4>(picture, m).Run(seedX, seedY);
    else
        SpanFill<3>(picture, m).Run(seedX, seedY);
    return true;
}

bool ColorReplace(const ImageView& picture, std::uint32_t oldColour, std::uint32_t newColour, std::int64_t tolerance,
                  AlphaWrite alpha) {
    if (!Fillable(picture)) return false;
    const Painter m = MakePainter(picture, WordByte(oldColour, 0), WordByte(oldColour, 1), WordByte(oldColour, 2),
                                  tolerance, newColour, alpha);
    const int bpp = picture.bytesPerPixel;
    if (bpp == 4 && std::endian::native == std::endian::little) {
        const auto t = static_cast<std::int32_t>(std::clamp<std::int64_t>(tolerance, -1, kMaxColourDistance));
        const std::uint32_t keep = m.paintBytes == 4 ? 0u : 0xFF000000u;
        const std::uint32_t paint = MakeWord(m.paint[0], m.paint[1], m.paint[2], m.paint[3]) & ~keep;
        for (int y = 0; y < picture.height; ++y)
            kReplaceRow4()(picture.row(y), picture.width, m.r, m.g, m.b, t, paint, keep);
        return true;
    }
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width; ++x, p += bpp)
            if (m.Matches(p)) m.Paint(p);
    }
    return true;
}

}  // namespace orv::kit
