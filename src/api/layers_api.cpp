// Exports: the layer table, layer options and alpha operations.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "layers/layer_table.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Manages the layer table and the alpha values of layers, host buffers and the engine's picture.
// Most calls forward the layer number, while three alpha calls look the slot up here through
// SlotOrNone and do nothing if there is none. Such a miss is silent: no exception is thrown, so
// Guarded records no text.
ORV_EXPORT int32_t ORV_CALL ORV_CreateLayer(int32_t layer, int32_t width, int32_t height) {
    return Guarded(ORV_EXCPT(CreateLayer), 0, [&] { return orv::CreateLayer(Engine(), layer, width, height); });
}

ORV_EXPORT void ORV_CALL ORV_DeleteLayer(int32_t layer) {
    Guarded(ORV_EXCPT(DeleteLayer), [&] { orv::DeleteLayer(Engine(), layer); });
}

ORV_EXPORT void ORV_CALL ORV_SetLayer(int32_t layer) {
    Guarded(ORV_EXCPT(SetLayer), [&] { orv::SetLayer(Engine(), layer); });
}

ORV_EXPORT void ORV_CALL ORV_SwapLayers(int32_t layerA, int32_t layerB) {
    Guarded(ORV_EXCPT(SwapLayers), [&] { orv::SwapLayers(Engine(), layerA, layerB); });
}

ORV_EXPORT void ORV_CALL ORV_SetLayerOptions(int32_t layer, int32_t visible, int32_t alphaLock, int32_t opacityPercent,
                                             const char* blendName) {
    Guarded(ORV_EXCPT(SetLayerOptions),
            [&] { orv::SetLayerOptions(Engine(), layer, visible, alphaLock, opacityPercent, blendName); });
}

ORV_EXPORT void ORV_CALL ORV_SetLayerAlpha(int32_t layer, int32_t alpha) {
    Guarded(ORV_EXCPT(SetLayerAlpha), [&] {
        // The cast keeps the low 16 bits, so 65535 stays as it is, 65536 becomes 0 and -1 becomes
        // 65535.
        if (auto* slot = orv::SlotOrNone(Engine(), layer)) orv::SetLayerAlpha(*slot, static_cast<uint16_t>(alpha));
    });
}

ORV_EXPORT void ORV_CALL ORV_NormalizeLayerAlpha(int32_t layer) {
    Guarded(ORV_EXCPT(NormalizeLayerAlpha), [&] {
        // The null test must come first, because HasPlane is called through the pointer. A slot
        // without a plane is left alone.
        if (auto* slot = orv::SlotOrNone(Engine(), layer); slot != nullptr && slot->HasPlane())
            orv::NormalizeLayerAlpha(*slot);
    });
}

ORV_EXPORT void ORV_CALL ORV_InvertAlpha(int32_t layer) {
    Guarded(ORV_EXCPT(InvertAlpha), [&] {
        if (auto* slot = orv::SlotOrNone(Engine(), layer)) orv::InvertAlpha(*slot);
    });
}

ORV_EXPORT void ORV_CALL ORV_InvertAlpha_RGBA32(uint8_t* buffer) {
    // The host passes no size: the pixel count comes from the engine's current image, so buffer
    // must cover at least that many RGBA pixels.
    Guarded(ORV_EXCPT(InvertAlpha_RGBA32), [&] { orv::InvertAlphaRGBA32(buffer, Engine().ImagePixels()); });
}

ORV_EXPORT void ORV_CALL ORV_SetColorAlpha(int32_t red, int32_t green, int32_t blue) {
    Guarded(ORV_EXCPT(SetColorAlpha), [&] { orv::SetColorAlpha(Engine(), red, green, blue); });
}

ORV_EXPORT int32_t ORV_CALL ORV_SetInNewRGBA(void) {
    // The integer result is passed on unchanged, with 0 standing in after an exception.
    return Guarded(ORV_EXCPT(SetInNewRGBA), 0, [&] { return orv::SetInNewRGBA(Engine()); });
}

}  // extern "C"
