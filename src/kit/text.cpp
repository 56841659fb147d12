/*
 * Turns a UTF-8 string into blended pixels. DrawSmoothText matches and opens the font, then walks
 * the string with NextCodePoint, moving a pen and a baseline as it goes. FreeType renders each
 * glyph into the face's slot, and BlendGlyph blends it from there before the next load overwrites
 * it. The pen counts in 64ths of a pixel and is rounded when a glyph is placed.
 */
#include "kit/text.h"

#include <algorithm>
#include <memory>
#include <string>

#include "kit/colour_word.h"
#include "kit/font_match.h"
#include "kit/freetype_handles.h"

namespace orv::kit {

namespace {

// Half-open bounds in picture pixels; a box off the picture leaves an empty range, so nothing is
// drawn.
struct Clip {
    std::int64_t left, top, right, bottom;
};

// Blends one rendered glyph whose top-left pixel lands at (gx, gy).
void BlendGlyph(const ImageView& picture, const FT_Bitmap& bitmap, std::int64_t gx, std::int64_t gy, const Clip& clip,
                std::uint32_t colour) {
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    const int channels = picture.bytesPerPixel;
    // With 256 levels a byte is already the weight; with 17, grays is 16 and a byte of 8 becomes 8
    // * 255 / 16 = 127.
    const unsigned grays = bitmap.num_grays > 1 ? static_cast<unsigned>(bitmap.num_grays) - 1 : 255;
    for (unsigned r = 0; r < bitmap.rows; ++r) {
        const std::int64_t y = gy + r;
        if (y < clip.top || y >= clip.bottom) continue;
        // The cast keeps the product signed, since pitch can be negative and the unsigned r would
        // make it wrap.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
        for (unsigned c = 0; c < bitmap.width; ++c) {
            const std::int64_t x = gx + c;
            if (x < clip.left || x >= clip.right) continue;
            int weight;
            if (mono) {
                // Eight pixels share a byte, leftmost in the top bit: c = 10 reads bit 5 of byte
                // 1.
                weight = (src[c >> 3] >> (7 - (c & 7))) & 1 ? 255 : 0;
            } else {
                weight = grays == 255 ? src[c] : static_cast<int>(src[c] * 255u / grays);
            }
            if (weight == 0) continue;
            BlendPixel(picture.row(static_cast<int>(y)) + x * channels, colour, std::min(weight, 255), channels);
        }
    }
}

}  // namespace

// Callers check for the terminator first: at a NUL this returns 0 and steps past it.
char32_t NextCodePoint(const char*& p) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const unsigned char b0 = s[0];
    int length;
    char32_t cp;
    if (b0 < 0x80) {
        ++p;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
    } else {
        ++p;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        // A NUL ends the continuation check too, so the walk never passes the terminator.
        if ((s[i] & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded next:
            // E2 41 gives U+FFFD, then A.
            ++p;
            return 0xFFFD;
        }
        cp = cp << 6 | (s[i] & 0x3F);
    }
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, surrogates and values past the Unicode range: C0 80 decodes to 0,
    // below the 0x80 a two-byte form must reach.
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++p;
        return 0xFFFD;
    }
    p += length;
    return cp;
}

bool DrawSmoothText(const ImageView& picture, const char* utf8, const char* fontPattern, int pixelSize, TextBox box,
                    std::uint32_t colour) {
    if (picture.empty() || (picture.bytesPerPixel != 3 && picture.bytesPerPixel != 4) || utf8 == nullptr) return false;
    if (pixelSize < 1 || pixelSize > kMaxTextPixelSize) return false;
    FontFace font;
    if (!MatchFont(fontPattern, pixelSize, font)) return false;
    FreeTypeLibrary library;
    if (library.handle == nullptr) return false;
    FreeTypeFace face;
    if (FT_New_Face(library.handle, font.file.c_str(), font.index, &face.handle) != 0) return false;
    if (FT_Set_Pixel_Sizes(face.handle, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;

    const Clip clip{std::max<std::int64_t>(box.left, 0), std::max<std::int64_t>(box.top, 0),
                    std::min<std::int64_t>(box.right, picture.width),
                    std::min<std::int64_t>(box.bottom, picture.height)};
    const FT_Size_Metrics& metrics = face.handle->size->metrics;
    // Metrics are in 64ths of a pixel and round up: 705 becomes 768 >> 6 = 12.
    const std::int64_t ascender = (metrics.ascender + 63) >> 6;
    const std::int64_t lineHeight = std::max<std::int64_t>((metrics.height + 63) >> 6, 1);
    const bool kerning = FT_HAS_KERNING(face.handle);

    std::int64_t baseline = static_cast<std::int64_t>(box.top) + ascender;
    std::int64_t pen = static_cast<std::int64_t>(box.left) * 64;  // 26.6 fixed point
    FT_UInt previous = 0;
    for (const char* p = utf8; *p != '\0';) {
        const char32_t cp = NextCodePoint(p);
        if (cp == U'\n') {
            baseline += lineHeight;
            pen = static_cast<std::int64_t>(box.left) * 64;
            previous = 0;
            continue;
        }
        if (cp == U'\r') continue;
        const FT_UInt glyph = FT_Get_Char_Index(face.handle, cp);
        // Glyph 0 is the font's missing glyph, and previous is also 0 at a line start, so neither
        // is kerned.
        if (kerning && previous != 0 && glyph != 0) {
            FT_Vector delta{};
            if (FT_Get_Kerning(face.handle, previous, glyph, FT_KERNING_DEFAULT, &delta) == 0) pen += delta.x;
        }
        previous = glyph;
        if (FT_Load_Glyph(face.handle, glyph, FT_LOAD_DEFAULT) != 0) continue;
        FT_GlyphSlot slot = face.handle->glyph;
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
        // Adding 32 rounds to the nearest pixel: a pen of 95 gives 1, 96 gives 2. bitmap_top
        // counts upward from the baseline while y grows downward, hence the subtraction.
        BlendGlyph(picture, slot->bitmap, ((pen + 32) >> 6) + slot->bitmap_left, baseline - slot->bitmap_top, clip,
                   colour);
        pen += slot->advance.x;
    }
    return true;
}

}  // namespace orv::kit
