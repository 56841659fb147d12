// PDF documents of pictures over libharu. The document is built in memory and goes to the
// file only when it is complete, so that a failure leaves no half-written file behind.
#include "kit/pdf_document.h"

#include <hpdf.h>

#include <memory>
#include <vector>

#include "kit/image_file.h"
#include "kit/image_write.h"

namespace orv::kit {

namespace {

constexpr double kMaxPagePoints = 14400;  // 200 inches, the largest page readers accept
constexpr int kLastTransition = HPDF_TS_REPLACE;

// libharu reports errors through this callback and goes on; the flag ends the document.
void HPDF_STDCALL OnHpdfError(HPDF_STATUS, HPDF_STATUS, void* failed) { *static_cast<bool*>(failed) = true; }

struct DocFree {
    void operator()(HPDF_Doc doc) const noexcept { HPDF_Free(doc); }
};
using Document = std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocFree>;

bool ValidSettings(const PdfPageSettings& s, const std::optional<PdfSlideshow>& show) {
    if (s.dpi < 1 || s.dpi > 2400) return false;
    for (int b : s.border)
        if (b < 0 || b > 10000) return false;
    return !show ||
        (show->transition >= 0 && show->transition <= kLastTransition && show->transitionSeconds >= 0 &&
         show->pageSeconds >= 0);
}

// One picture as an image of the document: R, G, B samples, and its alpha as a soft mask when
// some pixel is not opaque.
HPDF_Image AddPicture(HPDF_Doc doc, const OwnedImage& rgba) {
    const std::size_t pixels = static_cast<std::size_t>(rgba.width) * static_cast<std::size_t>(rgba.height);
    std::vector<HPDF_BYTE> rgb(pixels * 3), alpha(pixels);
    const std::uint8_t* in = rgba.pixels.data();
    bool opaque = true;
    for (std::size_t i = 0; i < pixels; ++i, in += 4) {
        rgb[3 * i] = in[0];
        rgb[3 * i + 1] = in[1];
        rgb[3 * i + 2] = in[2];
        alpha[i] = in[3];
        opaque = opaque && in[3] == 255;
    }
    const auto w = static_cast<HPDF_UINT>(rgba.width), h = static_cast<HPDF_UINT>(rgba.height);
    HPDF_Image image = HPDF_LoadRawImageFromMem(doc, rgb.data(), w, h, HPDF_CS_DEVICE_RGB, 8);
    if (image == nullptr || opaque) return image;
    HPDF_Image mask = HPDF_LoadRawImageFromMem(doc, alpha.data(), w, h, HPDF_CS_DEVICE_GRAY, 8);
    if (mask == nullptr || HPDF_Image_AddSMask(image, mask) != HPDF_OK) return nullptr;
    // Soft masks came with PDF 1.4; libharu leaves the version it started with.
    if (doc->pdf_version < HPDF_VER_14) doc->pdf_version = HPDF_VER_14;
    return image;
}

bool AddPage(HPDF_Doc doc, const OwnedImage& picture, const PdfPageSettings& s,
             const std::optional<PdfSlideshow>& show) {
    const double toPoints = 72.0 / s.dpi;
    const auto [left, top, right, bottom] = s.border;
    const double pageWidth = (static_cast<double>(picture.width) + left + right) * toPoints;
    const double pageHeight = (static_cast<double>(picture.height) + top + bottom) * toPoints;
    if (pageWidth > kMaxPagePoints || pageHeight > kMaxPagePoints) return false;
    HPDF_Image image = AddPicture(doc, picture);
    HPDF_Page page = image != nullptr ? HPDF_AddPage(doc) : nullptr;
    if (page == nullptr) return false;
    const auto& c = s.borderColour;
    return HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(pageWidth)) == HPDF_OK &&
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(pageHeight)) == HPDF_OK &&
        HPDF_Page_SetRGBFill(page, c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f) == HPDF_OK &&
        HPDF_Page_Rectangle(page, 0, 0, static_cast<HPDF_REAL>(pageWidth), static_cast<HPDF_REAL>(pageHeight)) ==
        HPDF_OK &&
        HPDF_Page_Fill(page) == HPDF_OK &&
        HPDF_Page_DrawImage(page, image, static_cast<HPDF_REAL>(left * toPoints),
                            static_cast<HPDF_REAL>(bottom * toPoints), static_cast<HPDF_REAL>(picture.width * toPoints),
                            static_cast<HPDF_REAL>(picture.height * toPoints)) == HPDF_OK &&
        (!show ||
         HPDF_Page_SetSlideShow(page, static_cast<HPDF_TransitionStyle>(show->transition),
                                static_cast<HPDF_REAL>(show->pageSeconds),
                                static_cast<HPDF_REAL>(show->transitionSeconds)) == HPDF_OK);
}

// The finished document from libharu's memory stream into the file; kept only when libharu
// reported no error on the way.
bool SaveDocument(HPDF_Doc doc, const char* path, const bool& failed) {
    if (HPDF_SaveToStream(doc) != HPDF_OK) return false;
    FileDest dest(path);
    if (!dest.isOpen()) return false;
    std::vector<HPDF_BYTE> chunk(1 << 16);
    bool written = HPDF_ResetStream(doc) == HPDF_OK;
    for (std::uint64_t left = HPDF_GetStreamSize(doc); written && left > 0;) {
        HPDF_UINT32 size = static_cast<HPDF_UINT32>(left < chunk.size() ? left : chunk.size());
        const HPDF_STATUS status = HPDF_ReadFromStream(doc, chunk.data(), &size);
        written = (status == HPDF_OK || status == HPDF_STREAM_EOF) && size > 0 && dest.Write(chunk.data(), size);
        left -= written ? size : 0;
    }
    return dest.Finish(written && !failed);
}

}  // namespace

bool WritePicturePdf(const char* path, std::span<const std::string> pictures, const PdfPageSettings& settings,
                     const std::optional<PdfSlideshow>& slideshow) {
    if (path == nullptr || *path == '\0' || pictures.empty() || !ValidSettings(settings, slideshow)) return false;
    bool failed = false;
    Document doc(HPDF_New(OnHpdfError, &failed));
    if (!doc || HPDF_SetCompressionMode(doc.get(), HPDF_COMP_ALL) != HPDF_OK) return false;
    if (slideshow && HPDF_SetPageMode(doc.get(), HPDF_PAGE_MODE_FULL_SCREEN) != HPDF_OK) return false;
    for (const std::string& file : pictures) {
        const std::optional<OwnedImage> picture = ReadImageToRGBA(file.c_str());
        if (!picture || !AddPage(doc.get(), *picture, settings, slideshow) || failed) return false;
    }
    return !failed && SaveDocument(doc.get(), path, failed);
}

}  // namespace orv::kit
