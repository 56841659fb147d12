// Previews of picture files: a thumbnail whose longer side is 100 pixels, written as BMP,
// and a web picture that fits a box, written as JPEG of quality 75.
#pragma once

#include <cstdint>
#include <optional>

namespace orv {

struct PreviewSize {
    int width = 0;
    int height = 0;
    bool operator==(const PreviewSize&) const = default;
};

inline constexpr int kThumbnailSide = 100;

// The longer side becomes 100 (small pictures are enlarged), the other trunc((100.0 / longer)
// x shorter) in double precision, at least 1. A square gives 100 x 100. None for a side
// below 1.
std::optional<PreviewSize> ThumbnailSize(int width, int height);

// The size that fits a boxWidth x boxHeight box, decided in single precision: a picture
// relatively taller than the box gets the box's height (its width trunc(width x (boxHeight /
// height))), any other the box's width; a picture that already fits on the deciding side keeps
// its size. The computed side is at least 1 and at most the box's. None for a side or a box
// side below 1.
std::optional<PreviewSize> WebPicSize(int width, int height, int boxWidth, int boxHeight);

// Reads any picture file the kit reads, drops its alpha, scales it to ThumbnailSize (area
// averaging when both sides shrink, bilinear otherwise, a plain copy at the same size) and
// writes a 24-bit BMP without resolution to `destination`. A source that cannot be read, a
// null path or an unwritable destination writes nothing. Throws std::bad_alloc when memory
// runs out; no file is left then.
void MakeThumbnail(const char* source, const char* destination);

// The same scaled to WebPicSize and written as a JPEG of quality 75 without resolution. A
// box side below 1 writes nothing.
void MakeWebPic(const char* source, const char* destination, int boxWidth, int boxHeight);

}  // namespace orv
