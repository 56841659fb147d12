// Exports: pixel transfer, fills, conversions and colour readers.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "layers/layer_table.h"
#include "layers/transfer.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT void ORV_CALL ORV_Load(const uint8_t* bgr, int32_t rowStep, int32_t width, int32_t height) {
    // No layer is named, so the target is left to orv::LoadBGR and the engine state.
    Guarded(ORV_EXCPT(Load), [&] { orv::LoadBGR(Engine(), bgr, rowStep, width, height); });
}

ORV_EXPORT int32_t ORV_CALL ORV_LoadRGBA32Layer(const uint8_t* rgba, int32_t rowStep, int32_t layer, int32_t width,
                                                int32_t height, int32_t useMask) {
    // ORV_LoadRGBA32 and ORV_LoadRGBA32Into end in this same orv function with some of the
    // arguments filled in, so a change to its meaning reaches all three exports.
    return Guarded(ORV_EXCPT(LoadRGBA32Layer), 0,
                   [&] { return orv::LoadRGBA32Layer(Engine(), rgba, rowStep, layer, width, height, useMask); });
}

ORV_EXPORT int32_t ORV_CALL ORV_LoadRGBA32(const uint8_t* rgba, int32_t rowStep, int32_t useMask) {
    return Guarded(ORV_EXCPT(LoadRGBA32), 0, [&] {
        // The state is fetched once, so the slot, the layer number and the size below all come
        // from the same object.
        orv::EngineState& s = Engine();
        const orv::LayerSlot* slot = s.layers.CurrentSlot;
        // Without a current slot there is no width or height to read. The 0 returned here equals
        // the Guarded fallback, so a caller cannot tell the two cases apart.
        if (slot == nullptr) return 0;
        // The size comes from the slot and not from the caller, so the buffer has to hold a
        // picture of the current layer's width and height.
        return orv::LoadRGBA32Layer(s, rgba, rowStep, s.layers.CurrentLayer, slot->Width, slot->Height, useMask);
    });
}

ORV_EXPORT int32_t ORV_CALL ORV_LoadRGBA32Into(const uint8_t* rgba, int32_t rowStep, int32_t layer, int32_t width,
                                               int32_t height) {
    // Differs from ORV_LoadRGBA32Layer only in that useMask is fixed at 1.
    return Guarded(ORV_EXCPT(LoadRGBA32Into), 0,
                   [&] { return orv::LoadRGBA32Layer(Engine(), rgba, rowStep, layer, width, height, 1); });
}

ORV_EXPORT void ORV_CALL ORV_LoadRGBA32LayerCompressed(const uint8_t* data, int32_t, int32_t dataLength,
                                                       int32_t layer) {
    // The unnamed second parameter is accepted and ignored; dataLength is the only size that goes
    // along with the data.
    Guarded(ORV_EXCPT(LoadRGBA32LayerCompressed),
            [&] { orv::LoadRGBA32LayerCompressed(Engine(), data, dataLength, layer); });
}

ORV_EXPORT void ORV_CALL ORV_LoadRGB24(const uint8_t* rgb, int32_t rowStep) {
    Guarded(ORV_EXCPT(LoadRGB24), [&] { orv::LoadRGB24(Engine(), rgb, rowStep); });
}

ORV_EXPORT void ORV_CALL ORV_GetRGBA64Layer(uint8_t* rgba64, int32_t rowStep, int32_t layer) {
    Guarded(ORV_EXCPT(GetRGBA64Layer), [&] { orv::GetRGBA64Layer(Engine(), rgba64, rowStep, layer); });
}

ORV_EXPORT void ORV_CALL ORV_GetRGBA32Layer(uint8_t* rgba, int32_t rowStep, int32_t layer) {
    Guarded(ORV_EXCPT(GetRGBA32Layer), [&] { orv::GetRGBA32Layer(Engine(), rgba, rowStep, layer); });
}

ORV_EXPORT void ORV_CALL ORV_GetRGBA32(uint8_t* rgba, int32_t rowStep) {
    // The current layer's number is read at the time of the call, so the result follows a change
    // of layer. From there it takes the same path as ORV_GetRGBA32Layer.
    Guarded(ORV_EXCPT(GetRGBA32), [&] { orv::GetRGBA32Layer(Engine(), rgba, rowStep, Engine().layers.CurrentLayer); });
}

ORV_EXPORT void ORV_CALL ORV_GetRGB24(uint8_t* rgb, int32_t rowStep) {
    Guarded(ORV_EXCPT(GetRGB24), [&] { orv::GetRGB24(Engine(), rgb, rowStep); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetRGBA32LayerCompressed(uint8_t* output, int32_t, int32_t outputCapacity,
                                                         int32_t layer) {
    // The failure text comes from the DepartingText set through TextOf, not from ORV_EXCPT as in
    // the other exports here. The unnamed parameter is ignored, and outputCapacity is the only
    // size passed with the output buffer.
    return Guarded(TextOf(orv::DepartingText::GetRGBA32LayerCompressed), 0,
                   [&] { return orv::GetRGBA32LayerCompressed(Engine(), output, outputCapacity, layer); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetRed64(int32_t x, int32_t y) {
    // The last argument picks the channel: 0 red, 1 green, 2 blue, 3 alpha across this group of
    // four. The fallback 0 is also a possible channel value, so it does not mark a failure by
    // itself.
    return Guarded(ORV_EXCPT(GetRed64), 0, [&] { return orv::GetChannel64(Engine(), x, y, 0); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetGreen64(int32_t x, int32_t y) {
    return Guarded(ORV_EXCPT(GetGreen64), 0, [&] { return orv::GetChannel64(Engine(), x, y, 1); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetBlue64(int32_t x, int32_t y) {
    return Guarded(ORV_EXCPT(GetBlue64), 0, [&] { return orv::GetChannel64(Engine(), x, y, 2); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetAlpha64(int32_t x, int32_t y) {
    return Guarded(ORV_EXCPT(GetAlpha64), 0, [&] { return orv::GetChannel64(Engine(), x, y, 3); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetColorAt(int32_t x, int32_t y, const uint16_t* plane) {
    // The fallback is -1 because 0 is a real colour, black, in the 0x00RRGGBB form of the colour
    // readers. A colour in that form has a zero top byte and so is never negative.
    return Guarded(ORV_EXCPT(GetColorAt), -1, [&] { return orv::ColorAt(Engine(), x, y, plane); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetColorAtSurface(int32_t x, int32_t y) {
    return Guarded(ORV_EXCPT(GetColorAtSurface), -1, [&] { return orv::ColorAtSurface(Engine(), x, y); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetColorAtUnderLayer(int32_t x, int32_t y) {
    return Guarded(ORV_EXCPT(GetColorAtUnderLayer), -1, [&] { return orv::ColorAtUnderLayer(Engine(), x, y); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetColorAtLayer(int32_t x, int32_t y, int32_t layer) {
    return Guarded(ORV_EXCPT(GetColorAtLayer), -1, [&] { return orv::ColorAtLayer(Engine(), x, y, layer); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetColorAtHistory(int32_t x, int32_t y) {
    // This reader and ORV_GetColorAtTrace fall back to 0, not to -1 as the other colour readers
    // do, so a test for -1 does not catch their fallback.
    return Guarded(ORV_EXCPT(GetColorAtHistory), 0, [&] { return orv::ColorAtHistory(Engine(), x, y); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetColorAtTrace(int32_t x, int32_t y) {
    return Guarded(ORV_EXCPT(GetColorAtTrace), 0, [&] { return orv::ColorAtTrace(Engine(), x, y); });
}

ORV_EXPORT void ORV_CALL ORV_Clear(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    Guarded(ORV_EXCPT(Clear), [&] { orv::Clear(Engine(), red, green, blue, alpha); });
}

ORV_EXPORT void ORV_CALL ORV_ClearRGBA64(uint8_t* rgba64, int32_t rowStep, int32_t red, int32_t green, int32_t blue,
                                         int32_t alpha) {
    // Fills a buffer owned by the caller. No width or height is passed, so the extent has only the
    // engine state to come from, and the buffer must match it.
    Guarded(ORV_EXCPT(ClearRGBA64), [&] { orv::ClearRGBA64(Engine(), rgba64, rowStep, red, green, blue, alpha); });
}

ORV_EXPORT void ORV_CALL ORV_ClearRGBA32(uint8_t* rgba, int32_t rowStep, int32_t red, int32_t green, int32_t blue,
                                         int32_t alpha) {
    Guarded(ORV_EXCPT(ClearRGBA32), [&] { orv::ClearRGBA32(Engine(), rgba, rowStep, red, green, blue, alpha); });
}

ORV_EXPORT void ORV_CALL ORV_GetRGBA32FromRGBA64(uint8_t* output, int32_t outputRowStep, const uint8_t* input,
                                                 int32_t inputRowStep) {
    // The output comes first in this call and the next, while the two rectangle conversions
    // further down take the input first.
    Guarded(ORV_EXCPT(GetRGBA32FromRGBA64),
            [&] { orv::RGBA32FromRGBA64(Engine(), output, outputRowStep, input, inputRowStep); });
}

ORV_EXPORT void ORV_CALL ORV_GetRGB24FromRGBA64(uint8_t* output, int32_t outputRowStep, const uint8_t* input,
                                                int32_t inputRowStep) {
    Guarded(ORV_EXCPT(GetRGB24FromRGBA64),
            [&] { orv::RGB24FromRGBA64(Engine(), output, outputRowStep, input, inputRowStep); });
}

ORV_EXPORT void ORV_CALL ORV_RGBA64RectToRGBA32(const uint16_t* input, int32_t x, int32_t y, int32_t width,
                                                int32_t height, int32_t inputRowPixels, int32_t, uint8_t* output) {
    // Works from its arguments alone, without the engine. The final 4 is the output's bytes per
    // pixel, so ten pixels take 40 bytes. The input row length is counted in pixels, unlike the
    // rowStep arguments elsewhere, and the unnamed parameter is ignored, so it cannot set an
    // output row step.
    Guarded(ORV_EXCPT(RGBA64RectToRGBA32),
            [&] { orv::RGBA64RectToPacked(input, x, y, width, height, inputRowPixels, output, 4); });
}

ORV_EXPORT void ORV_CALL ORV_RGBA64RectToRGBA24(const uint16_t* input, int32_t x, int32_t y, int32_t width,
                                                int32_t height, int32_t inputRowPixels, int32_t, uint8_t* output) {
    // The same routine with three bytes per pixel: ten pixels take 30 bytes, and the output has no
    // room for alpha.
    Guarded(ORV_EXCPT(RGBA64RectToRGBA24),
            [&] { orv::RGBA64RectToPacked(input, x, y, width, height, inputRowPixels, output, 3); });
}

ORV_EXPORT void ORV_CALL ORV_SetPixelRGB24(uint8_t* rgb, int32_t rowStep, int32_t x, int32_t y, int32_t red,
                                           int32_t green, int32_t blue) {
    // Changes the caller's buffer at one point; the engine state goes along because the arguments
    // hold no picture size.
    Guarded(ORV_EXCPT(SetPixelRGB24), [&] { orv::SetPixelRGB24(Engine(), rgb, rowStep, x, y, red, green, blue); });
}

}  // extern "C"
