// Exports: the scanner.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "exchange/scanner.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT uint8_t ORV_CALL ORV_IsTwain(void) {
    // The fallback 0 is cast to uint8_t so that it has the same type as the lambda's result.
    return Guarded(ORV_EXCPT(IsTwain), static_cast<uint8_t>(0), [] { return static_cast<uint8_t>(orv::IsTwain()); });
}

ORV_EXPORT uint8_t ORV_CALL ORV_TwainSelectSource(void) {
    // Selecting and acquiring work on the shared engine state, which is fetched inside the guarded
    // lambda; ORV_IsTwain needs no engine at all.
    return Guarded(ORV_EXCPT(TwainSelectSource), static_cast<uint8_t>(0),
                   [] { return static_cast<uint8_t>(orv::TwainSelectSource(Engine())); });
}

ORV_EXPORT uint8_t ORV_CALL ORV_TwainAcquire(void) {
    return Guarded(ORV_EXCPT(TwainAcquire), static_cast<uint8_t>(0),
                   [] { return static_cast<uint8_t>(orv::TwainAcquire(Engine())); });
}

}  // extern "C"
