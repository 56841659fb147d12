// Exports: the animation writer and PDF output.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "exchange/animation.h"
#include "exchange/pdf_export.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Returns 1 when the writer reports true and 0 when it reports false. No handle goes back to the
// caller; ORV_WriteAVI and ORV_CloseAVI take none and pass on just Engine().
ORV_EXPORT int32_t ORV_CALL ORV_CreateAVI(const char* path, int32_t period) {
    return Guarded(ORV_EXCPT(CreateAVI), 0, [&] { return orv::CreateAVI(Engine(), path, period) ? 1 : 0; });
}

ORV_EXPORT int32_t ORV_CALL ORV_WriteAVI(const char* bitmapPath) {
    return Guarded(ORV_EXCPT(WriteAVI), 0, [&] { return orv::WriteAVI(Engine(), bitmapPath) ? 1 : 0; });
}

// The wrapped call yields no value, so the result is a constant 0. Unlike in ORV_CreateAVI and
// ORV_WriteAVI, 0 does not signal failure here.
ORV_EXPORT int32_t ORV_CALL ORV_CloseAVI(void) {
    Guarded(ORV_EXCPT(CloseAVI), [] { orv::CloseAVI(Engine()); });
    return 0;
}

// PdfReset's integer goes back unchanged, not folded to 1 or 0 as in the AVI calls.
ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_Reset(void) {
    return Guarded(ORV_EXCPT(I2PDF_Reset), 0, [] { return orv::PdfReset(Engine()); });
}

ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_AddImage(const char* path) {
    return Guarded(ORV_EXCPT(I2PDF_AddImage), 0, [&] { return orv::PdfAddImage(Engine(), path); });
}

ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_MakePDF(const char* path) {
    return Guarded(ORV_EXCPT(I2PDF_MakePDF), 0, [&] { return orv::PdfMake(Engine(), path, false); });
}

// Shares PdfMake with ORV_I2PDF_MakePDF; only the final flag differs, true here and false there.
ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_MakePDFSlideshow(const char* path) {
    return Guarded(ORV_EXCPT(I2PDF_MakePDFSlideshow), 0, [&] { return orv::PdfMake(Engine(), path, true); });
}

}  // extern "C"
