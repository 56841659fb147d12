// Smooth (anti-aliased) text drawn into an RGB24 or RGBA32 picture through FreeType, with the
// font a pattern names (kit/font_match.h: fontconfig on Linux, the Windows font folder there).
//
// The text is UTF-8 (bytes that do not decode draw the replacement character); a line feed
// starts a new line one line height lower, back at the box's left edge. The font is a
// pattern such as "DejaVu Sans", "DejaVu Serif:bold" or "monospace:size=12"; it is matched as
// a query, never opened as a path, and null or "" means "sans-serif". The size
// is the font's pixel size (its em height), 1 … kMaxTextPixelSize. The first line's top
// (its ascender) sits at the box's top; glyphs are drawn only inside the box
// [left, right) x [top, bottom) and the picture. Each pixel is blended toward the colour word
// by the glyph's coverage (kit/colour_word.h), alpha included on a 4-byte picture.
//
// The fonts are looked up at the first call and kept for the life of the process.
//
// False, drawing nothing, for an empty picture or one that is not 3 or 4 bytes a pixel, a
// null text, a size out of range, a pattern that cannot be parsed, or no usable font.
#pragma once

#include <cstdint>

#include "kit/image_view.h"

namespace orv::kit {

inline constexpr int kMaxTextPixelSize = 2000;

struct TextBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

bool DrawSmoothText(const ImageView& picture, const char* utf8, const char* fontPattern, int pixelSize, TextBox box,
                    std::uint32_t colour);

// The next code point of a UTF-8 text from *p, advancing *p; U+FFFD for a malformed sequence
// (which consumes one byte). Exposed for tests.
char32_t NextCodePoint(const char*& p);

}  // namespace orv::kit
