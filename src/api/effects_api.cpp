// Exports: the effect catalogue, and the thread count of whole-picture operations.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "engine/failure_texts.h"
#include "kit/executor.h"
#include "process/effects/catalogue.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Packs the long argument list of an effect call into one HostEffectValues and runs the effect on
// the shared engine; separately, it exposes the thread count kept by the kit. The unnamed
// integers, one at the front and four before red, are ignored but must stay, since the host passes
// its arguments by position.
ORV_EXPORT void ORV_CALL ORV_IPLImageProcess(int32_t, const char* effectName, int32_t n3, int32_t p1, int32_t p2,
                                             int32_t p3, int32_t p4, int32_t p5, int32_t p6, int32_t n10, int32_t n11,
                                             int32_t f12, int32_t f13, int32_t, int32_t, int32_t, int32_t, int32_t red,
                                             int32_t green, int32_t blue, const char* scriptPath) {
    Guarded(orv::TextOf(orv::DepartingText::IPLImageProcess), [&] {
        orv::HostEffectValues v;
        v.EffectName = effectName;
        v.N3 = n3;
        // The order matters: p1 becomes the first element of P and p6 the last.
        v.P = {p1, p2, p3, p4, p5, p6};
        v.N10 = n10;
        v.N11 = n11;
        v.F12 = f12;
        v.F13 = f13;
        v.R = red;
        v.G = green;
        v.B = blue;
        v.ScriptPath = scriptPath;
        orv::ImageProcess(Engine(), v);
    });
}

// Goes straight to the kit without Guarded, so this call records no error text, and it involves no
// engine.
ORV_EXPORT void ORV_CALL ORV_SetThreadCount(int32_t count) { orv::kit::SetThreadCount(count); }

ORV_EXPORT int32_t ORV_CALL ORV_GetThreadCount(void) { return orv::kit::ThreadCount(); }

}  // extern "C"
