// Exports: the view render and its settings.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "layers/render.h"
#include "layers/view_settings.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT void ORV_CALL ORV_Render(uint8_t* bgr, int32_t rowStep, int32_t x, int32_t y, int32_t width,
                                    int32_t height) {
    // Rendering gets the whole engine state, while the setters below get only its view part.
    // Settings that should show in a picture therefore have to be made before this call.
    Guarded(ORV_EXCPT(Render), [&] { orv::Render(Engine(), bgr, rowStep, x, y, width, height); });
}

ORV_EXPORT void ORV_CALL ORV_SetScale(int32_t up, int32_t down) {
    // The scale stays a pair of integers, passed as up and then down; no ratio is worked out here.
    Guarded(ORV_EXCPT(SetScale), [&] { orv::SetScale(Engine().view, up, down); });
}

ORV_EXPORT void ORV_CALL ORV_SetOffset(int32_t x, int32_t y) {
    Guarded(ORV_EXCPT(SetOffset), [&] { orv::SetOffset(Engine().view, x, y); });
}

ORV_EXPORT void ORV_CALL ORV_SetViewSize(int32_t width, int32_t height) {
    Guarded(ORV_EXCPT(SetViewSize), [&] { orv::SetViewSize(Engine().view, width, height); });
}

ORV_EXPORT void ORV_CALL ORV_SetTracingMode(int32_t on) {
    // The flag goes on as a full integer, not reduced to 0 or 1. The mask and grid switches below
    // do the same, so the view code decides what values other than 0 and 1 mean.
    Guarded(ORV_EXCPT(SetTracingMode), [&] { orv::SetTracingMode(Engine().view, on); });
}

ORV_EXPORT void ORV_CALL ORV_DisplayMask(int32_t on) {
    Guarded(ORV_EXCPT(DisplayMask), [&] { orv::DisplayMask(Engine().view, on); });
}

ORV_EXPORT void ORV_CALL ORV_SetGrid(int32_t on) {
    Guarded(ORV_EXCPT(SetGrid), [&] { orv::SetGrid(Engine().view, on); });
}

ORV_EXPORT void ORV_CALL ORV_SetGridSpacing(int32_t spacing) {
    Guarded(ORV_EXCPT(SetGridSpacing), [&] { orv::SetGridSpacing(Engine().view, spacing); });
}

}  // extern "C"
