// Which font file a font pattern names.
//
// The pattern is fontconfig's: a family ("DejaVu Sans", a generic "sans-serif", "serif" or
// "monospace"; null or "" means "sans-serif"), then ":"-separated properties such as "bold",
// "italic", "weight=bold", "slant=italic", "style=Bold Italic" or "size=12". It is matched as a
// query, never opened as a path.
//
// Linux: fontconfig, with the machine's configuration, loaded at the first call and kept for
// the life of the process.
//
// Windows (there is no fontconfig there): the font files of the Windows font folder,
// GetWindowsDirectoryA's folder followed by "\Fonts" (*.ttf, *.ttc, *.otf, *.pfb), read once at
// the first call and kept for the life of the process. A face is chosen by its family name
// (letter case and spaces aside), then by its slant, its weight (regular or bold, from the
// font's OS/2 table where it has one) and a normal width, in that order, as fontconfig ranks
// them. A generic family, or one that no face has, takes the first family present
// from the generic's list below (an unknown family takes the sans-serif list); when none of
// those is there either, the folder's first face (by file name) serves, so that text is
// drawn whenever the folder holds any font. The other properties are not read.
#pragma once

#include <string>

namespace orv::kit {

struct FontFace {
    std::string file;
    int index = 0;  // face within the file (a .ttc holds several)
};

// The face a pattern names at a pixel size: false when the pattern cannot be parsed or no
// font is there. Never throws.
bool MatchFont(const char* fontPattern, int pixelSize, FontFace& face) noexcept;

}  // namespace orv::kit
