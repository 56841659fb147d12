// Exports: the layer table, layer options and alpha operations.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "layers/layer_table.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT int32_t ORV_CALL ORV_CreateLayer(int32_t layer, int32_t width, int32_t height) {
    return Guarded("CreateLayer Excpt", 0, [&] { return orv::CreateLayer(Engine(), layer, width, height); });
}

ORV_EXPORT void ORV_CALL ORV_DeleteLayer(int32_t layer) {
    Guarded("DeleteLayer Excpt", [&] { orv::DeleteLayer(Engine(), layer); });
}

ORV_EXPORT void ORV_CALL ORV_SetLayer(int32_t layer) {
    Guarded("SetLayer Excpt", [&] { orv::SetLayer(Engine(), layer); });
}

ORV_EXPORT void ORV_CALL ORV_SwapLayers(int32_t layerA, int32_t layerB) {
    Guarded("SwapLayers Excpt", [&] { orv::SwapLayers(Engine(), layerA, layerB); });
}

ORV_EXPORT void ORV_CALL ORV_SetLayerOptions(int32_t layer, int32_t visible, int32_t alphaLock, int32_t opacityPercent,
                                             const char* blendName) {
    Guarded("SetLayerOptions Excpt",
            [&] { orv::SetLayerOptions(Engine(), layer, visible, alphaLock, opacityPercent, blendName); });
}

ORV_EXPORT void ORV_CALL ORV_SetLayerAlpha(int32_t layer, int32_t alpha) {
    Guarded("SetLayerAlpha Excpt", [&] {
        if (auto* slot = orv::SlotOrNone(Engine(), layer)) orv::SetLayerAlpha(*slot, static_cast<uint16_t>(alpha));
    });
}

ORV_EXPORT void ORV_CALL ORV_NormalizeLayerAlpha(int32_t layer) {
    Guarded("NormalizeLayerAlpha Excpt", [&] {
        if (auto* slot = orv::SlotOrNone(Engine(), layer); slot != nullptr && slot->HasPlane())
            orv::NormalizeLayerAlpha(*slot);
    });
}

ORV_EXPORT void ORV_CALL ORV_InvertAlpha(int32_t layer) {
    Guarded("InvertAlpha Excpt", [&] {
        if (auto* slot = orv::SlotOrNone(Engine(), layer)) orv::InvertAlpha(*slot);
    });
}

ORV_EXPORT void ORV_CALL ORV_InvertAlpha_RGBA32(uint8_t* buffer) {
    Guarded("InvertAlpha_RGBA32 Excpt", [&] { orv::InvertAlphaRGBA32(buffer, Engine().ImagePixels()); });
}

ORV_EXPORT void ORV_CALL ORV_SetColorAlpha(int32_t red, int32_t green, int32_t blue) {
    Guarded("SetColorAlpha Excpt", [&] { orv::SetColorAlpha(Engine(), red, green, blue); });
}

ORV_EXPORT int32_t ORV_CALL ORV_SetInNewRGBA(void) {
    return Guarded("SetInNewRGBA Excpt", 0, [&] { return orv::SetInNewRGBA(Engine()); });
}

}  // extern "C"
