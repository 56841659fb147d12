// Exports: imaging-kit start-up and the processing buffers.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "process/charcoal_script.h"
#include "process/processing.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Starts and stops the imaging kit and manages four processing buffers, a source and a destination
// in both 32 and 24 bits. The buffers belong to the shared engine and have their own allocate and
// free calls, while start-up and exit are not handed the engine. The unnamed start-up argument is
// ignored.
ORV_EXPORT void ORV_CALL ORV_IPLInit(int32_t) {
    Guarded(ORV_EXCPT(IPLInit), [&] { orv::IPLInit(); });
}

ORV_EXPORT void ORV_CALL ORV_IPLExit(void) {
    Guarded(ORV_EXCPT(IPLExit), [&] { orv::IPLExit(); });
}

ORV_EXPORT void ORV_CALL ORV_IPLAllocSrcBuffer32(void) {
    Guarded(ORV_EXCPT(IPLAllocSrcBuffer32), [&] { orv::AllocSrcBuffer32(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_IPLFreeSrcBuffer32(void) {
    // Releases the buffer directly in the engine's state and leaves the other three untouched.
    Guarded(ORV_EXCPT(IPLFreeSrcBuffer32), [&] { Engine().processing.SrcBuffer32.reset(); });
}

ORV_EXPORT void ORV_CALL ORV_IPLAllocDstBuffer32(void) {
    // A destination needs only the processing state and the image size, whereas the source
    // allocation is given the whole engine.
    Guarded(ORV_EXCPT(IPLAllocDstBuffer32), [&] { orv::AllocDstBuffer32(Engine().processing, Engine().Size()); });
}

ORV_EXPORT void ORV_CALL ORV_IPLFreeDstBuffer32(void) {
    Guarded(ORV_EXCPT(IPLFreeDstBuffer32), [&] { Engine().processing.DstBuffer32.reset(); });
}

ORV_EXPORT void ORV_CALL ORV_IPLAllocSrcBuffer24(void) {
    Guarded(ORV_EXCPT(IPLAllocSrcBuffer24), [&] { orv::AllocSrcBuffer24(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_IPLFreeSrcBuffer24(void) {
    Guarded(ORV_EXCPT(IPLFreeSrcBuffer24), [&] { Engine().processing.SrcBuffer24.reset(); });
}

ORV_EXPORT void ORV_CALL ORV_IPLAllocDstBuffer24(void) {
    Guarded(ORV_EXCPT(IPLAllocDstBuffer24), [&] { orv::AllocDstBuffer24(Engine().processing, Engine().Size()); });
}

ORV_EXPORT void ORV_CALL ORV_IPLFreeDstBuffer24(void) {
    Guarded(ORV_EXCPT(IPLFreeDstBuffer24), [&] { Engine().processing.DstBuffer24.reset(); });
}

// rgba comes without a size; the engine's current size is used, so the host's picture must match
// it.
ORV_EXPORT void ORV_CALL ORV_IPLSetSrcBuffer32(const uint8_t* rgba) {
    Guarded(ORV_EXCPT(IPLSetSrcBuffer32), [&] { orv::SetSrcBuffer32(Engine().processing, Engine().Size(), rgba); });
}

// Takes no picture from the host, in contrast to ORV_IPLSetSrcBuffer32: whatever it needs comes
// from the engine.
ORV_EXPORT void ORV_CALL ORV_IPLUpdateSrcBuffer32(void) {
    Guarded(ORV_EXCPT(IPLUpdateSrcBuffer32), [&] { orv::UpdateSrcBuffer32(Engine()); });
}

// Changes the engine's effectScripts and not the processing buffers.
ORV_EXPORT void ORV_CALL ORV_SetCharcoalScriptPath(const char* path) {
    Guarded(ORV_EXCPT(SetCharcoalScriptPath), [&] { orv::SetCharcoalScriptPath(Engine().effectScripts, path); });
}

}  // extern "C"
