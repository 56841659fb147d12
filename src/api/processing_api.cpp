// Exports: imaging-kit start-up and the processing buffers.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "process/processing.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT void ORV_CALL ORV_IPLInit(int32_t) {
    Guarded("IPLInit Excpt", [&] { orv::IPLInit(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_IPLExit(void) {
    Guarded("IPLExit Excpt", [&] { orv::IPLExit(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_IPLAllocSrcBuffer32(void) {
    Guarded("IPLAllocSrcBuffer32 Excpt", [&] { orv::AllocSrcBuffer32(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_IPLFreeSrcBuffer32(void) {
    Guarded("IPLFreeSrcBuffer32 Excpt", [&] { Engine().processing.SrcBuffer32.reset(); });
}

ORV_EXPORT void ORV_CALL ORV_IPLAllocDstBuffer32(void) {
    Guarded("IPLAllocDstBuffer32 Excpt", [&] { orv::AllocDstBuffer32(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_IPLFreeDstBuffer32(void) {
    Guarded("IPLFreeDstBuffer32 Excpt", [&] { Engine().processing.DstBuffer32.reset(); });
}

ORV_EXPORT void ORV_CALL ORV_IPLAllocSrcBuffer24(void) {
    Guarded("IPLAllocSrcBuffer24 Excpt", [&] { orv::AllocSrcBuffer24(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_IPLFreeSrcBuffer24(void) {
    Guarded("IPLFreeSrcBuffer24 Excpt", [&] { Engine().processing.SrcBuffer24.reset(); });
}

ORV_EXPORT void ORV_CALL ORV_IPLAllocDstBuffer24(void) {
    Guarded("IPLAllocDstBuffer24 Excpt", [&] { orv::AllocDstBuffer24(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_IPLFreeDstBuffer24(void) {
    Guarded("IPLFreeDstBuffer24 Excpt", [&] { Engine().processing.DstBuffer24.reset(); });
}

ORV_EXPORT void ORV_CALL ORV_IPLSetSrcBuffer32(const uint8_t* rgba) {
    Guarded("IPLSetSrcBuffer32 Excpt", [&] { orv::SetSrcBuffer32(Engine(), rgba); });
}

ORV_EXPORT void ORV_CALL ORV_IPLUpdateSrcBuffer32(void) {
    Guarded("IPLUpdateSrcBuffer32 Excpt", [&] { orv::UpdateSrcBuffer32(Engine()); });
}

}  // extern "C"
