// Exports: the image brush.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "paint/image_brush.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Forwards the image-brush calls, from sizing and filling to copying, loading and saving, to the
// paint code with the shared engine. The brush itself is never passed by the host: it is found
// through the engine, so successive calls work on the same one.
ORV_EXPORT void ORV_CALL ORV_SizeImageBrush(void) {
    Guarded(ORV_EXCPT(SizeImageBrush), [&] { orv::SizeImageBrush(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_FillImageBrush(int32_t red, int32_t green, int32_t blue) {
    Guarded(ORV_EXCPT(FillImageBrush), [&] { orv::FillImageBrush(Engine(), red, green, blue); });
}

ORV_EXPORT void ORV_CALL ORV_ColorImageBrush(int32_t red, int32_t green, int32_t blue) {
    Guarded(ORV_EXCPT(ColorImageBrush), [&] { orv::ColorImageBrush(Engine(), red, green, blue); });
}

ORV_EXPORT void ORV_CALL ORV_CopyToImageBrush(void) {
    Guarded(ORV_EXCPT(CopyToImageBrush), [&] { orv::CopyToImageBrush(Engine()); });
}

// keepPercent is forwarded without clamping.
ORV_EXPORT void ORV_CALL ORV_CopyFromImageBrush(int32_t keepPercent) {
    Guarded(ORV_EXCPT(CopyFromImageBrush), [&] { orv::CopyFromImageBrush(Engine(), keepPercent); });
}

// Returns nothing, so after a load the host has only the error text to go by.
ORV_EXPORT void ORV_CALL ORV_LoadImageBrush(const char* path) {
    Guarded(ORV_EXCPT(LoadImageBrush), [&] { orv::LoadImageBrush(Engine(), path); });
}

ORV_EXPORT void ORV_CALL ORV_SaveImageBrush(const char* path) {
    Guarded(ORV_EXCPT(SaveImageBrush), [&] { orv::SaveImageBrush(Engine(), path); });
}

}  // extern "C"
