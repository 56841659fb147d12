// Exports: mask operations.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "layers/transfer.h"
#include "mask/mask_ops.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Switches, fills, inverts, saves and loads the engine's mask, builds it from pictures, alpha or
// colour matches, and applies it. Calls that work on the mask get the shared engine; the two plain
// pixel-format conversions do not and depend on their arguments alone. Where a host buffer comes
// without a size, its extent must agree with what the engine holds. No export returns a result, so
// a caught exception is visible only as the error text.
ORV_EXPORT void ORV_CALL ORV_EnableMask(int32_t enable) {
    Guarded(ORV_EXCPT(EnableMask), [&] { orv::EnableMask(Engine(), enable); });
}

ORV_EXPORT void ORV_CALL ORV_ClearMask(int32_t red, int32_t green, int32_t blue) {
    Guarded(ORV_EXCPT(ClearMask), [&] { orv::ClearMask(Engine(), red, green, blue); });
}

ORV_EXPORT void ORV_CALL ORV_InvertMask(void) {
    Guarded(ORV_EXCPT(InvertMask), [&] { orv::InvertMask(Engine()); });
}

// Only the row step is passed, so the number of rows and columns has to come from the engine.
ORV_EXPORT void ORV_CALL ORV_SaveMask(uint8_t* rgb, int32_t rowStep) {
    Guarded(ORV_EXCPT(SaveMask), [&] { orv::SaveMask(Engine(), rgb, rowStep); });
}

// Unlike saving, loading also states width and height, so the source may be described
// independently of the engine's image.
ORV_EXPORT void ORV_CALL ORV_LoadMask(const uint8_t* rgb, int32_t rowStep, int32_t width, int32_t height) {
    Guarded(ORV_EXCPT(LoadMask), [&] { orv::LoadMask(Engine(), rgb, rowStep, width, height); });
}

ORV_EXPORT void ORV_CALL ORV_CreateImageFromMask(void) {
    Guarded(ORV_EXCPT(CreateImageFromMask), [&] { orv::CreateImageFromMask(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_CreateAlphaFromMask(void) {
    Guarded(ORV_EXCPT(CreateAlphaFromMask), [&] { orv::CreateAlphaFromMask(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_CreateMaskFromImage(void) {
    Guarded(ORV_EXCPT(CreateMaskFromImage), [&] { orv::CreateMaskFromImage(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_CreateMaskFromAlpha(void) {
    Guarded(ORV_EXCPT(CreateMaskFromAlpha), [&] { orv::CreateMaskFromAlpha(Engine()); });
}

// Two host pictures are compared without any size argument, so both must have the extent the
// engine expects.
ORV_EXPORT void ORV_CALL ORV_CreateMaskFromDiff_RGBA32(const uint8_t* first, const uint8_t* second, int32_t value) {
    Guarded(ORV_EXCPT(CreateMaskFromDiff_RGBA32), [&] { orv::CreateMaskFromDiff(Engine(), first, second, value); });
}

// Has no range argument, unlike the colour, luminance and hue variants that follow; level is
// passed last in all four.
ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageColor(const uint8_t* rgba, int32_t red, int32_t green, int32_t blue,
                                                          int32_t level) {
    Guarded(ORV_EXCPT(CreateMaskFromRGBAImageColor),
            [&] { orv::CreateMaskFromColor(Engine(), rgba, red, green, blue, level); });
}

// range comes before level. Both are plain integers, so swapping them would compile without a
// warning.
ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageColorRange(const uint8_t* rgba, int32_t red, int32_t green,
                                                               int32_t blue, int32_t range, int32_t level) {
    Guarded(ORV_EXCPT(CreateMaskFromRGBAImageColorRange),
            [&] { orv::CreateMaskFromColorRange(Engine(), rgba, red, green, blue, range, level); });
}

// Takes the same arguments as the colour-range export and differs only in the function it selects,
// so a change to this signature should be weighed against its siblings.
ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageLuminanceRange(const uint8_t* rgba, int32_t red, int32_t green,
                                                                   int32_t blue, int32_t range, int32_t level) {
    Guarded(ORV_EXCPT(CreateMaskFromRGBAImageLuminanceRange),
            [&] { orv::CreateMaskFromLuminanceRange(Engine(), rgba, red, green, blue, range, level); });
}

ORV_EXPORT void ORV_CALL ORV_CreateMaskFromRGBAImageHueRange(const uint8_t* rgba, int32_t red, int32_t green,
                                                             int32_t blue, int32_t range, int32_t level) {
    Guarded(ORV_EXCPT(CreateMaskFromRGBAImageHueRange),
            [&] { orv::CreateMaskFromHueRange(Engine(), rgba, red, green, blue, range, level); });
}

// rgba is not const: the result is written into the host's own buffer.
ORV_EXPORT void ORV_CALL ORV_ApplyMaskToAlpha_RGBA32(uint8_t* rgba) {
    Guarded(ORV_EXCPT(ApplyMaskToAlpha_RGBA32), [&] { orv::ApplyMaskToAlpha(Engine(), rgba); });
}

// The destination comes first and the source last, with the size between them. The size is the
// host's, so both buffers must hold width by height pixels in their own format.
ORV_EXPORT void ORV_CALL ORV_RGBAlphaToRGB(uint8_t* rgb, int32_t width, int32_t height, const uint8_t* rgba) {
    Guarded(ORV_EXCPT(RGBAlphaToRGB), [&] { orv::RGBAlphaToRGB(rgb, width, height, rgba); });
}

// The reverse conversion keeps the destination-first order, so here the RGBA buffer is the one
// written.
ORV_EXPORT void ORV_CALL ORV_RGBToRGBAlpha(uint8_t* rgba, int32_t width, int32_t height, const uint8_t* rgb) {
    Guarded(ORV_EXCPT(RGBToRGBAlpha), [&] { orv::RGBToRGBAlpha(rgba, width, height, rgb); });
}

ORV_EXPORT void ORV_CALL ORV_ClearMasked(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    Guarded(ORV_EXCPT(ClearMasked), [&] { orv::ClearMasked(Engine(), red, green, blue, alpha); });
}

// Takes the same four values as ORV_ClearMasked but calls a different engine function, so the two
// are not interchangeable.
ORV_EXPORT void ORV_CALL ORV_ClearMaskedAlpha(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    Guarded(ORV_EXCPT(ClearMaskedAlpha), [&] { orv::ClearMaskedAlpha(Engine(), red, green, blue, alpha); });
}

}  // extern "C"
