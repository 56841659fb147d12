// Exports: the blend buffer.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "paint/blend_buffer.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Forwards the host's blend-buffer calls to the paint code, adding the shared engine as first
// argument. Guarded wraps each call, so an exception ends as a recorded error text and does not
// unwind into the host. The exports return nothing, so a host learns of such a failure only
// through ORV_GetLastError. Coordinates, strengths and flags pass through unchanged, which leaves
// their ranges to the functions called.
ORV_EXPORT void ORV_CALL ORV_DoCopyBlendBuffer(int32_t x, int32_t y, const uint16_t* plane, int32_t colorStrength,
                                               int32_t alphaFlag) {
    // Capturing by reference is enough because Guarded runs the lambda before it returns, while
    // the parameters are still alive.
    Guarded(ORV_EXCPT(DoCopyBlendBuffer),
            [&] { orv::DoCopyBlendBuffer(Engine(), x, y, plane, colorStrength, alphaFlag); });
}

ORV_EXPORT void ORV_CALL ORV_CopyBlendBufferSurface(int32_t x, int32_t y, int32_t colorStrength, int32_t alphaFlag) {
    Guarded(ORV_EXCPT(CopyBlendBufferSurface),
            [&] { orv::CopyBlendBufferSurface(Engine(), x, y, colorStrength, alphaFlag); });
}

ORV_EXPORT void ORV_CALL ORV_CopyBlendBufferLayer(int32_t layer, int32_t x, int32_t y, int32_t colorStrength) {
    Guarded(ORV_EXCPT(CopyBlendBufferLayer), [&] { orv::CopyBlendBufferLayer(Engine(), layer, x, y, colorStrength); });
}

ORV_EXPORT void ORV_CALL ORV_CopyBlendBufferUnderLayer(int32_t x, int32_t y, int32_t colorStrength) {
    Guarded(ORV_EXCPT(CopyBlendBufferUnderLayer),
            [&] { orv::CopyBlendBufferUnderLayer(Engine(), x, y, colorStrength); });
}

ORV_EXPORT void ORV_CALL ORV_CopyBlendBufferHistory(int32_t x, int32_t y, int32_t colorStrength) {
    Guarded(ORV_EXCPT(CopyBlendBufferHistory), [&] { orv::CopyBlendBufferUnderLayer(Engine(), x, y, colorStrength); });
}

ORV_EXPORT void ORV_CALL ORV_CopyBlendBufferTrace(int32_t x, int32_t y, int32_t colorStrength) {
    Guarded(ORV_EXCPT(CopyBlendBufferTrace), [&] { orv::CopyBlendBufferTrace(Engine(), x, y, colorStrength); });
}

// Takes no position or layer: the buffer is reached through the engine, and kind and amount are
// the whole request.
ORV_EXPORT void ORV_CALL ORV_FilterBlendBuffer(int32_t kind, int32_t amount) {
    Guarded(ORV_EXCPT(FilterBlendBuffer), [&] { orv::FilterBlendBuffer(Engine(), kind, amount); });
}

}  // extern "C"
