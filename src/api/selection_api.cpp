// Exports: selection shapes and the magic wand.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "mask/selection.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT void ORV_CALL ORV_IPLMaskEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level) {
    // Both corners and the level go on exactly as the caller gave them; no ordering or range limit
    // is applied at this level.
    Guarded(ORV_EXCPT(IPLMaskEllipse), [&] { orv::MaskEllipse(Engine(), x1, y1, x2, y2, level); });
}

ORV_EXPORT void ORV_CALL ORV_IPLMaskRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level) {
    Guarded(ORV_EXCPT(IPLMaskRectangle), [&] { orv::MaskRectangle(Engine(), x1, y1, x2, y2, level); });
}

ORV_EXPORT void ORV_CALL ORV_IPLMaskWand(int32_t x, int32_t y, int32_t tolerance, int32_t level, const char* mode) {
    // The wand takes one seed point instead of two corners, and its mode travels as a text
    // pointer.
    Guarded(ORV_EXCPT(IPLMaskWand), [&] { orv::MaskWand(Engine(), x, y, tolerance, level, mode); });
}

}  // extern "C"
