// Exports: merging one layer into another or into a host plane.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "layers/composite.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT void ORV_CALL ORV_MergeLayer(int32_t layer, int32_t targetLayer) {
    Guarded(ORV_EXCPT(MergeLayer), [&] { orv::MergeLayer(Engine(), layer, targetLayer); });
}

ORV_EXPORT void ORV_CALL ORV_MergeLayerInto(int32_t layer, uint16_t* rgba64) {
    Guarded(ORV_EXCPT(MergeLayerInto), [&] { orv::MergeLayerInto(Engine(), layer, rgba64); });
}

}  // extern "C"
