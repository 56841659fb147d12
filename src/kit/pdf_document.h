// Writing PDF documents of pictures: one page for each picture file, the picture at its size
// at the given resolution, framed by a border of the given colour. Over libharu.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orv::kit {

struct PdfPageSettings {
    int dpi = 96;                                                // picture pixels per inch on the page
    std::array<int, 4> border = {0, 0, 0, 0};                    // left, top, right, bottom, in picture pixels
    std::array<std::uint8_t, 3> borderColour = {255, 255, 255};  // R, G, B
};

// Page transitions when the document is shown as a slideshow: the first value picks the
// effect, in this order from 0: wipe right, up, left, down; barn doors horizontal out, in;
// vertical out, in; box out, in; blinds horizontal, vertical; dissolve; glitter right, down,
// top-left to bottom-right; replace. The document opens full screen, each page moving on
// after pageSeconds with a transition of transitionSeconds.
struct PdfSlideshow {
    int transition = 16;
    double transitionSeconds = 1;
    double pageSeconds = 4;
};

// Writes the document to `path`. Every picture is read with the kit's general reader and
// stored losslessly (Flate), its alpha as a soft mask when not every pixel is opaque. False,
// and no file left at `path`, when there is no picture, a picture cannot be read, a page
// would be larger than a PDF page may be (200 inches a side), a setting is out of range (dpi
// 1..2400, borders 0..10000, a transition 0..16, times not negative) or the file cannot be
// written. Throws std::bad_alloc when memory runs out.
bool WritePicturePdf(const char* path, std::span<const std::string> pictures, const PdfPageSettings& settings,
                     const std::optional<PdfSlideshow>& slideshow);

}  // namespace orv::kit
