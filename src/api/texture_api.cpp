// Exports: the paper texture.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "layers/texture.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT void ORV_CALL ORV_CreateTexture(int32_t layer) {
    // Creation names a layer but deletion takes none, so DeleteTexture has only the engine state
    // to tell it what to drop.
    Guarded(ORV_EXCPT(CreateTexture), [&] { orv::CreateTexture(Engine(), layer); });
}

ORV_EXPORT void ORV_CALL ORV_DeleteTexture(void) {
    Guarded(ORV_EXCPT(DeleteTexture), [&] { orv::DeleteTexture(Engine()); });
}

}  // extern "C"
