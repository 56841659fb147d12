// Exports: fills, shapes, text and gradients.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "draw/fill.h"
#include "draw/shapes.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Hands fills, shapes, text and gradients to the draw code, which works on the shared engine.
// Colours, coordinates and opacity go on as plain integers without clamping or reordering, so a
// rectangle whose x1 exceeds x2 reaches the draw code in that form. None of the exports returns a
// result; an escaped exception shows up only as the recorded error text.
ORV_EXPORT void ORV_CALL ORV_IPLFloodFill(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y,
                                          int32_t tolerance, const char* mode) {
    Guarded(ORV_EXCPT(IPLFloodFill), [&] { orv::FloodFill(Engine(), red, green, blue, x, y, tolerance, mode); });
}

// No size comes with rgba, so its extent has to be agreed through the engine's state.
ORV_EXPORT void ORV_CALL ORV_SetAlphaFromRGBAImageColor(uint8_t* rgba, int32_t red, int32_t green, int32_t blue) {
    Guarded(ORV_EXCPT(SetAlphaFromRGBAImageColor),
            [&] { orv::SetAlphaFromRGBAImageColor(Engine(), rgba, red, green, blue); });
}

ORV_EXPORT void ORV_CALL ORV_IPLRectangle(int32_t c1, int32_t c2, int32_t c3, int32_t x1, int32_t y1, int32_t x2,
                                          int32_t y2, int32_t opacity) {
    Guarded(ORV_EXCPT(IPLRectangle), [&] { orv::DrawRectangle(Engine(), c1, c2, c3, x1, y1, x2, y2, opacity); });
}

ORV_EXPORT void ORV_CALL ORV_IPLEllipse(int32_t c1, int32_t c2, int32_t c3, int32_t x1, int32_t y1, int32_t x2,
                                        int32_t y2, int32_t opacity) {
    Guarded(ORV_EXCPT(IPLEllipse), [&] { orv::DrawEllipse(Engine(), c1, c2, c3, x1, y1, x2, y2, opacity); });
}

// The two unnamed integers are ignored, but they hold their places in the exported signature:
// without them pixelSize would be read from the wrong argument.
ORV_EXPORT void ORV_CALL ORV_IPLText(int32_t red, int32_t green, int32_t blue, int32_t x, int32_t y, const char* text,
                                     const char* font, int32_t, int32_t, int32_t pixelSize) {
    Guarded(ORV_EXCPT(IPLText), [&] { orv::DrawText(Engine(), red, green, blue, x, y, text, font, pixelSize); });
}

ORV_EXPORT void ORV_CALL ORV_IPLGradient(int32_t a1, int32_t a2, int32_t a3, int32_t b1, int32_t b2, int32_t b3,
                                         int32_t c1, int32_t c2, int32_t c3, int32_t d1, int32_t d2, int32_t d3,
                                         int32_t count, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                         const char* mode) {
    Guarded(ORV_EXCPT(IPLGradient), [&] {
        // Gathers the twelve loose integers into four rows of three, so b2 lands in colours[1][1].
        // All four rows are filled whatever count says.
        const int colours[4][3] = {{a1, a2, a3}, {b1, b2, b3}, {c1, c2, c3}, {d1, d2, d3}};
        // The array is local to the lambda, so the pointer passed here is valid only until
        // DrawGradient returns.
        orv::DrawGradient(Engine(), colours, count, x1, y1, x2, y2, mode);
    });
}

}  // extern "C"
