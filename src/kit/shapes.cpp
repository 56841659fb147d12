/*
 * Blends a colour into the pixels a shape covers, each in proportion to its covered area. Both
 * fills reject unusable input, clip the shape to a box of whole pixels, and turn each pixel's
 * coverage and the opacity into a weight for BlendPixel. A rectangle's coverage is the product of
 * a horizontal and a vertical overlap. An ellipse's is averaged over sub-rows, each contributing
 * its exact horizontal length.
 */
#include "kit/shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/colour_word.h"

namespace orv::kit {

namespace {

bool Drawable(const ImageView& p) { return !p.empty() && (p.bytesPerPixel == 3 || p.bytesPerPixel == 4); }

bool Finite(double v) { return std::isfinite(v); }

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The index of the pixel that holds continuous coordinate v, kept within [0, limit].
int PixelIndex(double v, int limit) {
    // The negated test also sends NaN to 0. Both range tests come before the cast because
    // converting a double that does not fit an int is undefined.
    if (!(v > 0.0)) return 0;
    if (v >= static_cast<double>(limit)) return limit;
    return static_cast<int>(v);
}

// How much of the unit interval [i, i + 1) lies inside [lo, hi).
double Overlap(int i, double lo, double hi) {
    const double a = std::max(lo, static_cast<double>(i)), b = std::min(hi, static_cast<double>(i) + 1.0);
    return b > a ? b - a : 0.0;
}

// Vertical samples per pixel row of an ellipse; across a row the covered length is exact.
constexpr int kEllipseSubRows = 16;

}  // namespace

bool FillRect(const ImageView& picture, RectD r, std::uint32_t colour, double opacity) {
    // Infinite coordinates are refused along with NaN, but opacity is tested for NaN alone, since
    // Clamp01 brings an infinite one to 0 or 1.
    if (!Drawable(picture) || !Finite(r.left) || !Finite(r.top) || !Finite(r.right) || !Finite(r.bottom) ||
        std::isnan(opacity))
        return false;
    opacity = Clamp01(opacity);
    const int x0 = PixelIndex(std::floor(r.left), picture.width), x1 = PixelIndex(std::ceil(r.right), picture.width);
    const int y0 = PixelIndex(std::floor(r.top), picture.height), y1 = PixelIndex(std::ceil(r.bottom), picture.height);
    // An inverted or wholly clipped rectangle counts as success with nothing drawn.
    if (x0 >= x1 || y0 >= y1) return true;
    std::vector<double> across(static_cast<std::size_t>(x1 - x0));
    // The horizontal overlaps are the same for every row, so they are worked out once. Edges 1.25
    // and 3.5 give pixels 1 to 3 the values 0.75, 1 and 0.5.
    for (int x = x0; x < x1; ++x) across[static_cast<std::size_t>(x - x0)] = Overlap(x, r.left, r.right);
    const int channels = picture.bytesPerPixel;
    for (int y = y0; y < y1; ++y) {
        const double down = Overlap(y, r.top, r.bottom);
        std::uint8_t* p = picture.row(y) + static_cast<std::ptrdiff_t>(x0) * channels;
        for (int x = x0; x < x1; ++x, p += channels) {
            const int w = CoverageWeight(across[static_cast<std::size_t>(x - x0)] * down, opacity);
            if (w != 0) BlendPixel(p, colour, w, channels);
        }
    }
    return true;
}

bool FillEllipse(const ImageView& picture, double cx, double cy, double rx, double ry, std::uint32_t colour,
                 double opacity) {
    if (!Drawable(picture) || !Finite(cx) || !Finite(cy) || !Finite(rx) || !Finite(ry) || std::isnan(opacity))
        return false;
    opacity = Clamp01(opacity);
    rx = std::max(rx, 0.0);
    ry = std::max(ry, 0.0);
    // Returning here also keeps the division by ry below away from zero.
    if (rx == 0.0 || ry == 0.0) return true;
    const int x0 = PixelIndex(std::floor(cx - rx), picture.width), x1 = PixelIndex(std::ceil(cx + rx), picture.width);
    const int y0 = PixelIndex(std::floor(cy - ry), picture.height), y1 = PixelIndex(std::ceil(cy + ry), picture.height);
    if (x0 >= x1 || y0 >= y1) return true;
    const auto span = static_cast<std::size_t>(x1 - x0);
    // Per row: the covered fraction of each pixel, as whole pixels counted in a difference
    // array plus the partial ends, so a row costs its width plus its sub-rows.
    std::vector<double> partial(span + 1);
    // The extra last entry takes the closing decrement of a run that reaches x1, where ih - x0
    // equals span.
    std::vector<int> whole(span + 1);
    const int channels = picture.bytesPerPixel;
    for (int y = y0; y < y1; ++y) {
        std::fill(partial.begin(), partial.end(), 0.0);
        std::fill(whole.begin(), whole.end(), 0);
        bool any = false;
        for (int k = 0; k < kEllipseSubRows; ++k) {
            // Samples the middle of the sub-row, in units of ry from the centre: k = 0 lies 1/32
            // of a pixel below the row's top.
            const double dy = (static_cast<double>(y) + (k + 0.5) / kEllipseSubRows - cy) / ry;
            if (dy <= -1.0 || dy >= 1.0) continue;
            const double half = rx * std::sqrt(1.0 - dy * dy);
            const double lo = std::clamp(cx - half, static_cast<double>(x0), static_cast<double>(x1));
            const double hi = std::clamp(cx + half, static_cast<double>(x0), static_cast<double>(x1));
            if (!(hi > lo)) continue;
            any = true;
            const int il = static_cast<int>(std::floor(lo)), ih = static_cast<int>(std::floor(hi));
            if (il == ih) {
                partial[static_cast<std::size_t>(il - x0)] += hi - lo;
                continue;
            }
            partial[static_cast<std::size_t>(il - x0)] += static_cast<double>(il) + 1.0 - lo;
            // When hi sits exactly on x1 there is no pixel ih in the box, and the partial length
            // would be zero anyway.
            if (ih < x1) partial[static_cast<std::size_t>(ih - x0)] += hi - static_cast<double>(ih);
            if (il + 1 < ih) {
                // Marks pixels il + 1 to ih - 1 as full by their two ends only. With x0 = 0, lo =
                // 1.25 and hi = 4.5, partial gains 0.75 at 1 and 0.5 at 4, while whole gets +1 at
                // 2 and -1 at 4, so pixels 2 and 3 count as full.
                ++whole[static_cast<std::size_t>(il + 1 - x0)];
                --whole[static_cast<std::size_t>(ih - x0)];
            }
        }
        if (!any) continue;
        std::uint8_t* p = picture.row(y) + static_cast<std::ptrdiff_t>(x0) * channels;
        int run = 0;
        for (std::size_t i = 0; i < span; ++i, p += channels) {
            // The running sum turns the difference array back into the number of sub-rows that
            // cover pixel i completely.
            run += whole[i];
            const double coverage = (run + partial[i]) / kEllipseSubRows;
            const int w = CoverageWeight(coverage, opacity);
            if (w != 0) BlendPixel(p, colour, w, channels);
        }
    }
    return true;
}

}  // namespace orv::kit
