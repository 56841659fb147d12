// Exports: painting.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "paint/dab.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Passes one dab position to the paint code, with exceptions kept from the host.
ORV_EXPORT void ORV_CALL ORV_DrawDabGrit(int32_t x, int32_t y) {
    Guarded(ORV_EXCPT(DrawDabGrit), [&] { orv::DrawDabGrit(Engine(), x, y); });
}

}  // extern "C"
