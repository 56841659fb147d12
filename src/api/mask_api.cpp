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

ORV_EXPORT void ORV_CALL ORV_CreateImageFromMask(void) {
    Guarded("CreateImageFromMask Excpt", [&] { orv::CreateImageFromMask(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_CreateAlphaFromMask(void) {
    Guarded("CreateAlphaFromMask Excpt", [&] { orv::CreateAlphaFromMask(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_CreateMaskFromImage(void) {
    Guarded("CreateMaskFromImage Excpt", [&] { orv::CreateMaskFromImage(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_CreateMaskFromAlpha(void) {
    Guarded("CreateMaskFromAlpha Excpt", [&] { orv::CreateMaskFromAlpha(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_CreateMaskFromDiff_RGBA32(const uint8_t* first, const uint8_t* second, int32_t value) {
    Guarded("CreateMaskFromDiff_RGBA32 Excpt", [&] { orv::CreateMaskFromDiff(Engine(), first, second, value); });
}

ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageColor(const uint8_t* rgba, int32_t red, int32_t green, int32_t blue,
                                                          int32_t level) {
    Guarded("CreateMaskFromRGBAImageColor Excpt",
            [&] { orv::CreateMaskFromColor(Engine(), rgba, red, green, blue, level); });
}

ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageColorRange(const uint8_t* rgba, int32_t red, int32_t green,
                                                               int32_t blue, int32_t range, int32_t level) {
    Guarded("CreateMaskFromRGBAImageColorRange Excpt",
            [&] { orv::CreateMaskFromColorRange(Engine(), rgba, red, green, blue, range, level); });
}

ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageLuminanceRange(const uint8_t* rgba, int32_t red, int32_t green,
                                                                   int32_t blue, int32_t range, int32_t level) {
    Guarded("CreateMaskFromRGBAImageLuminanceRange Excpt",
            [&] { orv::CreateMaskFromLuminanceRange(Engine(), rgba, red, green, blue, range, level); });
}

ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageHueRange(const uint8_t* rgba, int32_t red, int32_t green,
                                                             int32_t blue, int32_t range, int32_t level) {
    Guarded("CreateMaskFromRGBAImageHueRange Excpt",
            [&] { orv::CreateMaskFromHueRange(Engine(), rgba, red, green, blue, range, level); });
}

ORV_EXPORT void ORV_CALL ORV_ApplyMaskToAlpha_RGBA32(uint8_t* rgba) {
    Guarded("ApplyMaskToAlpha_RGBA32 Excpt", [&] { orv::ApplyMaskToAlpha(Engine(), rgba); });
}

ORV_EXPORT void ORV_CALL ORV_RGBAlphaToRGB(uint8_t* rgb, int32_t width, int32_t height, const uint8_t* rgba) {
    Guarded("RGBAlphaToRGB Excpt", [&] { orv::RGBAlphaToRGB(rgb, width, height, rgba); });
}

ORV_EXPORT void ORV_CALL ORV_RGBToRGBAlpha(uint8_t* rgba, int32_t width, int32_t height, const uint8_t* rgb) {
    Guarded("RGBToRGBAlpha Excpt", [&] { orv::RGBToRGBAlpha(rgba, width, height, rgb); });
}

ORV_EXPORT void ORV_CALL ORV_ClearMasked(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    Guarded("ClearMasked Excpt", [&] { orv::ClearMasked(Engine(), red, green, blue, alpha); });
}

ORV_EXPORT void ORV_CALL ORV_ClearMaskedAlpha(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    Guarded("ClearMaskedAlpha Excpt", [&] { orv::ClearMaskedAlpha(Engine(), red, green, blue, alpha); });
}

}  // extern "C"
