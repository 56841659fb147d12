// Exports: the animation writer and PDF output.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "exchange/animation.h"
#include "exchange/pdf_export.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT int32_t ORV_CALL ORV_CreateAVI(const char* path, int32_t period) {
    return Guarded("CreateAVI Excpt", 0, [&] { return orv::CreateAVI(Engine(), path, period) ? 1 : 0; });
}

ORV_EXPORT int32_t ORV_CALL ORV_WriteAVI(const char* bitmapPath) {
    return Guarded("WriteAVI Excpt", 0, [&] { return orv::WriteAVI(Engine(), bitmapPath) ? 1 : 0; });
}

ORV_EXPORT int32_t ORV_CALL ORV_CloseAVI(void) {
    Guarded("CloseAVI Excpt", [] { orv::CloseAVI(Engine()); });
    return 0;
}

ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_Reset(void) {
    return Guarded("I2PDF_Reset Excpt", 0, [] { return orv::PdfReset(Engine()); });
}

ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_AddImage(const char* path) {
    return Guarded("I2PDF_AddImage Excpt", 0, [&] { return orv::PdfAddImage(Engine(), path); });
}

ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_MakePDF(const char* path) {
    return Guarded("I2PDF_MakePDF Excpt", 0, [&] { return orv::PdfMake(Engine(), path, false); });
}

ORV_EXPORT int32_t ORV_CALL ORV_I2PDF_MakePDFSlideshow(const char* path) {
    return Guarded("I2PDF_MakePDFSlideshow Excpt", 0, [&] { return orv::PdfMake(Engine(), path, true); });
}

}  // extern "C"
