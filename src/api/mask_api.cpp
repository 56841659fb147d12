// Exports: mask operations.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "mask/mask_ops.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT void ORV_CALL ORV_EnableMask(int32_t enable) {
    Guarded("EnableMask Excpt", [&] { orv::EnableMask(Engine(), enable); });
}

ORV_EXPORT void ORV_CALL ORV_ClearMask(int32_t red, int32_t green, int32_t blue) {
    Guarded("ClearMask Excpt", [&] { orv::ClearMask(Engine(), red, green, blue); });
}

ORV_EXPORT void ORV_CALL ORV_InvertMask(void) {
    Guarded("InvertMask Excpt", [&] { orv::InvertMask(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_SaveMask(uint8_t* rgb, int32_t rowStep) {
    Guarded("SaveMask Excpt", [&] { orv::SaveMask(Engine(), rgb, rowStep); });
}

ORV_EXPORT void ORV_CALL ORV_LoadMask(const uint8_t* rgb, int32_t rowStep, int32_t width, int32_t height) {
    Guarded("LoadMask Excpt", [&] { orv::LoadMask(Engine(), rgb, rowStep, width, height); });
}

}  // extern "C"
