// Exports: the paint layer.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "paint/paint_layer.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT int32_t ORV_CALL ORV_CreatePaintLayer(int32_t opacityPercent, const char* blendName) {
    return Guarded("CreatePaintLayer Excpt", 0,
                   [&] { return orv::CreatePaintLayer(Engine(), opacityPercent, blendName); });
}

ORV_EXPORT void ORV_CALL ORV_ClearPaintLayer(void) {
    Guarded("ClearPaintLayer Excpt", [&] { orv::ClearPaintLayer(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_DeletePaintLayer(void) {
    Guarded("DeletePaintLayer Excpt", [&] { orv::DeletePaintLayer(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_MergePaintLayer(int32_t layer) {
    Guarded("MergePaintLayer Excpt", [&] { orv::MergePaintLayer(Engine(), layer); });
}

ORV_EXPORT void ORV_CALL ORV_BlurPaintLayerAlpha(void) {
    Guarded("BlurPaintLayerAlpha Excpt", [&] { orv::BlurPaintLayerAlpha(Engine()); });
}

}  // extern "C"
