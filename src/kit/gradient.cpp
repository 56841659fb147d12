/*
 * Paints each pixel with a colour looked up in a short list of stops. GradientLinear and
 * GradientRadial check the picture, stops and coordinates, then give Fill a function that maps a
 * pixel to its position on the stops' scale. Fill passes that position to GradientColourAt and
 * stores the leading bytes of the word it gets back. GradientColourAt checks nothing itself, so a
 * direct caller must supply valid stops.
 */
#include "kit/gradient.h"

#include <cmath>

#include "kit/colour_word.h"

namespace orv::kit {

namespace {

// Equal neighbouring positions are accepted; they make a hard edge between two colours.
bool ValidStops(const GradientStop* stops, int count) {
    if (stops == nullptr || count < 2 || count > kMaxGradientStops) return false;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(stops[i].position)) return false;
        if (i > 0 && stops[i].position < stops[i - 1].position) return false;
    }
    return true;
}

bool Fillable(const ImageView& p) { return !p.empty() && (p.bytesPerPixel == 3 || p.bytesPerPixel == 4); }

// Halves round up: 10 to 21 at f = 0.5 gives 15.5, stored as 16. The result fits a byte because f
// stays within 0..1.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, double f) {
    return static_cast<std::uint8_t>(std::floor(a + (b - a) * f + 0.5));
}

template <class Position>
void Fill(const ImageView& picture, const GradientStop* stops, int count, Position position) {
    const int bpp = picture.bytesPerPixel;
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width; ++x, p += bpp) {
            const std::uint32_t c = GradientColourAt(stops, count, position(x, y));
            for (int k = 0; k < bpp; ++k) p[k] = WordByte(c, k);
        }
    }
}

}  // namespace

std::uint32_t GradientColourAt(const GradientStop* stops, int count, double p) {
    // Written as a negation so that a NaN position also takes the first colour.
    if (!(p > stops[0].position)) return stops[0].colour;
    for (int i = 1; i < count; ++i) {
        // Skipping on equality means a.position <= p < b.position below, so the division is never
        // by zero. With stops at 0, 50, 50 and 100, p = 50 takes the third stop's colour.
        if (p >= stops[i].position) continue;
        const GradientStop &a = stops[i - 1], &b = stops[i];
        const double f = (p - a.position) / (b.position - a.position);
        return MakeWord(
            Mix(WordByte(a.colour, 0), WordByte(b.colour, 0), f), Mix(WordByte(a.colour, 1), WordByte(b.colour, 1), f),
            Mix(WordByte(a.colour, 2), WordByte(b.colour, 2), f), Mix(WordByte(a.colour, 3), WordByte(b.colour, 3), f));
    }
    return stops[count - 1].colour;
}

bool GradientLinear(const ImageView& picture, double x1, double y1, double x2, double y2, const GradientStop* stops,
                    int count) {
    if (!Fillable(picture) || !ValidStops(stops, count)) return false;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    const double dx = x2 - x1, dy = y2 - y1, length2 = dx * dx + dy * dy;
    if (!(length2 > 0.0) || !std::isfinite(length2)) {
        // HUGE_VAL lies past any finite stop, giving the last colour. A squared length that
        // overflows ends here too.
        Fill(picture, stops, count, [&](int, int) { return HUGE_VAL; });
        return true;
    }
    // From (0, 0) to (10, 0), pixel (5, 7) gives 50 / 100 * 100 = 50.
    Fill(picture, stops, count, [&](int x, int y) { return ((x - x1) * dx + (y - y1) * dy) / length2 * 100.0; });
    return true;
}

bool GradientRadial(const ImageView& picture, double cx, double cy, double radius, const GradientStop* stops,
                    int count) {
    if (!Fillable(picture) || !ValidStops(stops, count)) return false;
    if (!std::isfinite(cx) || !std::isfinite(cy) || std::isnan(radius)) return false;
    // A negative radius is treated like 0, while an infinite one passes on and puts finite
    // distances at position 0.
    if (!(radius > 0.0)) {
        Fill(picture, stops, count, [&](int, int) { return HUGE_VAL; });
        return true;
    }
    Fill(picture, stops, count,
         [&](int x, int y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius * 100.0; });
    return true;
}

}  // namespace orv::kit
