// Exports: image lifecycle, error text, layer queries, random seed.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "engine/image.h"
#include "engine/random.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Starts, resizes and drops the image, and answers queries about layers and the last error. These
// calls work on the one engine, which stays in place after the image is deleted, so later calls
// still find a valid object. Guarded sets the error text when an exception is caught and does not
// clear it on success, so the text may stem from an earlier call.
ORV_EXPORT void ORV_CALL ORV_CreateImage(void* hostWindow, int32_t width, int32_t height, int32_t toolBufferSize,
                                         int32_t reserved) {
    Guarded(ORV_EXCPT(CreateImage),
            [&] { orv::CreateImage(Engine(), hostWindow, width, height, toolBufferSize, reserved); });
}

ORV_EXPORT void ORV_CALL ORV_NewSize(void* hostWindow, int32_t width, int32_t height, int32_t toolBufferSize,
                                     int32_t reserved) {
    Guarded(ORV_EXCPT(NewSize), [&] { orv::NewSize(Engine(), hostWindow, width, height, toolBufferSize, reserved); });
}

ORV_EXPORT void ORV_CALL ORV_DeleteImage(void) {
    Guarded(ORV_EXCPT(DeleteImage), [&] { orv::DeleteImage(Engine()); });
}

// Uses the same function as Guarded; if storing the host's text throws, Guarded tries to store its
// own failure text instead.
ORV_EXPORT void ORV_CALL ORV_SetLastError(const char* text) {
    Guarded(ORV_EXCPT(SetLastError), [&] { orv::SetLastError(Engine(), text); });
}

ORV_EXPORT const char* ORV_CALL ORV_GetLastError(void) {
    // No copy is made here, so the host should read the text before another call can replace it.
    return Guarded(ORV_EXCPT(GetLastError), static_cast<const char*>(""),
                   [&] { return static_cast<const char*>(Engine().LastError); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetLayerNum(void) {
    return Guarded(ORV_EXCPT(GetLayerNum), 0, [&] { return Engine().layers.CurrentLayer; });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetLayerCount(void) {
    return Guarded(ORV_EXCPT(GetLayerCount), 0, [&] { return orv::LayerCount(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_SetRandomSeed(uint32_t seed) {
    // Only the random state is passed, so layers and settings are out of reach of this call.
    Guarded(ORV_EXCPT(SetRandomSeed), [&] { orv::SetRandomSeed(Engine().random, seed); });
}

}  // extern "C"
