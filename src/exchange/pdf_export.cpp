// PDF output over the kit's document writer, with the settings every conversion applies.
#include "exchange/pdf_export.h"

#include <cstdio>

#include "kit/file_type.h"
#include "kit/pdf_document.h"

namespace orv {

namespace {

constexpr int kDpi = 96;
constexpr int kBorder = 20;
constexpr std::uint8_t kBorderGrey = 196;
// The slideshow values: the transition (box inward), its seconds, and the seconds a page shows.
constexpr kit::PdfSlideshow kSlideshow{9, 1, 4};

}  // namespace

int PdfReset(EngineState& s) {
    s.pdf.Images.clear();
    return 1;
}

int PdfAddImage(EngineState& s, const char* path) {
    if (path == nullptr || kit::GuessFileTypeOfFile(path) == kit::FileType::Unknown) return 0;
    s.pdf.Images.emplace_back(path);
    return 1;
}

int PdfMake(EngineState& s, const char* path, bool slideshow) {
    kit::PdfPageSettings settings;
    settings.dpi = kDpi;
    settings.border = {kBorder, kBorder, kBorder, kBorder};
    settings.borderColour = {kBorderGrey, kBorderGrey, kBorderGrey};
    bool written = false;
    try {
        written = kit::WritePicturePdf(path, s.pdf.Images, settings,
                                       slideshow ? std::optional<kit::PdfSlideshow>(kSlideshow) : std::nullopt);
    } catch (...) {
        PdfReset(s);
        throw;
    }
    // Converted pictures are deleted, as the host asks every conversion to do.
    if (written)
        for (const std::string& image : s.pdf.Images) std::remove(image.c_str());
    PdfReset(s);
    return written ? 1 : 0;
}

}  // namespace orv
