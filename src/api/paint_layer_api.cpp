// Exports: the paint layer.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "paint/paint_layer.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Creates, clears, blurs, merges and deletes the paint layer held by the shared engine. The host
// never receives a handle to it, so the later calls act on whatever paint layer the engine has.
// Creation returns an integer, or 0 after a caught exception.
ORV_EXPORT int32_t ORV_CALL ORV_CreatePaintLayer(int32_t opacityPercent, const char* blendName) {
    return Guarded(ORV_EXCPT(CreatePaintLayer), 0,
                   [&] { return orv::CreatePaintLayer(Engine(), opacityPercent, blendName); });
}

ORV_EXPORT void ORV_CALL ORV_ClearPaintLayer(void) {
    Guarded(ORV_EXCPT(ClearPaintLayer), [&] { orv::ClearPaintLayer(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_DeletePaintLayer(void) {
    Guarded(ORV_EXCPT(DeletePaintLayer), [&] { orv::DeletePaintLayer(Engine()); });
}

// The layer number names the other party to the merge; the paint layer itself is implied.
ORV_EXPORT void ORV_CALL ORV_MergePaintLayer(int32_t layer) {
    Guarded(ORV_EXCPT(MergePaintLayer), [&] { orv::MergePaintLayer(Engine(), layer); });
}

ORV_EXPORT void ORV_CALL ORV_BlurPaintLayerAlpha(void) {
    Guarded(ORV_EXCPT(BlurPaintLayerAlpha), [&] { orv::BlurPaintLayerAlpha(Engine()); });
}

}  // extern "C"
