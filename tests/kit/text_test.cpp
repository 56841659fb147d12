/*
 * Checks smooth text drawing by the pixels it leaves in a zeroed buffer, and the UTF-8 decoder by
 * the code points it returns. A Canvas owns the bytes and lends them to DrawSmoothText as a view;
 * ink() then reduces the result to a bounding box and two counts, which the tests compare mostly
 * with ranges. Refused arguments are checked by the return value alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kit/colour_word.h"
#include "kit/text.h"

namespace orv::kit {
namespace {

struct Canvas {
    int width, height;
    std::vector<std::uint8_t> bytes;
    Canvas(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w * h * 3), 0) {}
    ImageView view() { return {bytes.data(), width, height, 3, width * 3}; }
    // Reads the first of the pixel's three bytes, so ink that left this byte at 0 would go unseen
    // by ink().
    std::uint8_t at(int x, int y) const { return bytes[static_cast<std::size_t>((y * width + x) * 3)]; }
    // The bounding box of the pixels the text reached, and how many are partly covered.
    struct Ink {
        // The starting box is inside out, so the first inked pixel replaces all four sides; with
        // no ink, right stays at -1, which a test below relies on.
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, partial = 0, full = 0;
    };
    Ink ink() const {
        Ink k;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int v = at(x, y);
                if (v == 0) continue;
                k.left = std::min(k.left, x), k.right = std::max(k.right, x);
                k.top = std::min(k.top, y), k.bottom = std::max(k.bottom, y);
                (v == 255 ? k.full : k.partial)++;
            }
        return k;
    }
};

TEST(SmoothText, DrawsSmoothGlyphsFromTheBoxCorner) {
    Canvas c(120, 40);
    ASSERT_TRUE(DrawSmoothText(c.view(), "Hello", "DejaVu Sans", 20, {10, 5, 120, 40}, MakeWord(255, 255, 255)));
    const auto k = c.ink();
    EXPECT_GE(k.left, 10);
    EXPECT_LE(k.left, 14);
    EXPECT_GE(k.top, 5);
    EXPECT_LE(k.top, 12);
    EXPECT_LT(k.bottom, 5 + 24) << "one line of a 20-pixel font";
    EXPECT_GT(k.right, 50) << "five glyphs wide";
    EXPECT_GT(k.full, 30);
    EXPECT_GT(k.partial, 30) << "smoothed edges";
}

TEST(SmoothText, StaysInsideItsBoxAndBreaksLines) {
    Canvas c(60, 60);
    ASSERT_TRUE(DrawSmoothText(c.view(), "WWWWWWWW\nWW", "DejaVu Sans", 16, {4, 4, 30, 60}, MakeWord(255, 0, 0)));
    const auto k = c.ink();
    // The box's third number is an edge, not a width, and is itself excluded: 30 gives 29 as the
    // last column, where a width would give 4 + 30 - 1 = 33.
    EXPECT_EQ(k.right, 29) << "clipped at the box's right edge";
    EXPECT_GT(k.bottom, 4 + 16) << "a second line";
    Canvas d(60, 60);
    // A null family is accepted, and a box whose top lies far below its bottom is no error: the
    // call succeeds and draws nothing.
    ASSERT_TRUE(DrawSmoothText(d.view(), "WW", nullptr, 16, {-1000000000, 2000000000, 60, 60}, 0xFFFFFF));
    EXPECT_EQ(d.ink().right, -1);
}

TEST(SmoothText, RefusesWhatCannotBeDrawn) {
    Canvas c(20, 20);
    EXPECT_FALSE(DrawSmoothText(c.view(), nullptr, "DejaVu Sans", 12, {0, 0, 20, 20}, 0));
    EXPECT_FALSE(DrawSmoothText(c.view(), "a", "DejaVu Sans", 0, {0, 0, 20, 20}, 0));
    EXPECT_FALSE(DrawSmoothText(c.view(), "a", "DejaVu Sans", kMaxTextPixelSize + 1, {0, 0, 20, 20}, 0));
    EXPECT_FALSE(DrawSmoothText(ImageView{}, "a", "DejaVu Sans", 12, {0, 0, 20, 20}, 0));
    // A pattern is a query: text that looks like a path or a command only names a family.
    EXPECT_TRUE(DrawSmoothText(c.view(), "a", "/etc/passwd; rm -rf /", 12, {0, 0, 20, 20}, 0xFFFFFF));
    EXPECT_TRUE(DrawSmoothText(c.view(), "", "", 12, {0, 0, 20, 20}, 0xFFFFFF));
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    const struct {
        const char* text;
        std::vector<char32_t> points;
    } cases[] = {
        {"A\xC3\xA9", {U'A', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},                          // cut short by the end
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},              // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"\xFF"
         "a",
         {0xFFFD, U'a'}},
    };
    for (const auto& c : cases) {
        std::vector<char32_t> got;
        // NextCodePoint moves p past what it decoded, so it must not step over the terminator:
        // after a lone C3 it has to stop on the zero, or this loop would run off the string.
        for (const char* p = c.text; *p != '\0';) got.push_back(NextCodePoint(p));
        EXPECT_EQ(got, c.points) << c.text;
    }
}

}  // namespace
}  // namespace orv::kit
