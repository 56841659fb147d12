// Exports: tool settings.
#include <climits>

#include "orvcore.h"

#include "api/engine_instance.h"
#include "paint/tip.h"
#include "paint/tool_settings.h"

using orv::api::Engine;
using orv::api::Guarded;

namespace {
// Returns a reference, so the setters below that assign a field change the engine's own settings
// at once, with no separate apply step.
orv::ToolSettings& Tool() { return Engine().tool; }
}  // namespace

extern "C" {

ORV_EXPORT void ORV_CALL ORV_SetTool(float tipStrength, int32_t gritSize, int32_t gritCoverage, int32_t gritFill,
                                     int32_t softness, int32_t colorVary, int32_t drawingLength, int32_t blendStrength,
                                     int32_t blendPrimaryColorStrength, int32_t blendRemix, int32_t unused11,
                                     int32_t invertTip, int32_t unused13, const char* gritPicture,
                                     const char* tipPicture, int32_t tipEffectValue) {
    (void)unused11;
    (void)unused13;
    // The sixteen arguments are gathered into one description and applied by a single call.
    // unused11 and unused13 keep their places in the argument list, since removing either would
    // shift what follows for existing callers.
    Guarded(ORV_EXCPT(SetTool), [&] {
        orv::ToolDescription d;
        d.tipStrength = tipStrength;
        d.gritSize = gritSize;
        d.gritCoverage = gritCoverage;
        d.gritFill = gritFill;
        d.softness = softness;
        d.colorVary = colorVary;
        d.drawingLength = drawingLength;
        d.blendStrength = blendStrength;
        d.blendPrimaryColorStrength = blendPrimaryColorStrength;
        d.blendRemix = blendRemix;
        d.invertTip = invertTip;
        // Only the two picture pointers are stored, not the text behind them, so both strings must
        // stay valid until orv::SetTool returns.
        d.gritPicture = gritPicture;
        d.tipPicture = tipPicture;
        d.tipEffectValue = tipEffectValue;
        orv::SetTool(Engine(), d);
    });
}

ORV_EXPORT void ORV_CALL ORV_SetColor(int32_t red, int32_t green, int32_t blue) {
    orv::SetColor(Tool(), red, green, blue);
}

ORV_EXPORT void ORV_CALL ORV_SetColorBanks(int32_t red0, int32_t green0, int32_t blue0, int32_t red1, int32_t green1,
                                           int32_t blue1, int32_t red2, int32_t green2, int32_t blue2, int32_t red3,
                                           int32_t green3, int32_t blue3) {
    // The banks are laid end to end, three values each, so bank b starts at index 3 x b: green2
    // sits at 3 x 2 + 1 = 7. Keep this order, as the array carries no other sign of which value is
    // which.
    const int rgb[12] = {red0, green0, blue0, red1, green1, blue1, red2, green2, blue2, red3, green3, blue3};
    orv::SetColorBanks(Tool(), rgb);
}

ORV_EXPORT void ORV_CALL ORV_SetBlendStrength(int32_t value) { orv::SetBlendStrength(Tool(), value); }

ORV_EXPORT void ORV_CALL ORV_SetBlendPrimaryColorStrength(int32_t value) {
    orv::SetBlendPrimaryColorStrength(Tool(), value);
}

// The cast keeps the low eight bits only: 256 is stored as 0 and -1 as 255.
ORV_EXPORT void ORV_CALL ORV_SetBlendRemix(int32_t value) { Tool().BlendRemix = static_cast<uint8_t>(value); }

// The stored density is one below the value given, so 1 is stored as 0 and 0 as -1. INT32_MIN is
// kept as it is because subtracting from it would overflow a signed integer.
ORV_EXPORT void ORV_CALL ORV_SetDensity(int32_t value) { Tool().Density = value == INT32_MIN ? INT32_MIN : value - 1; }

ORV_EXPORT void ORV_CALL ORV_SetAlpha(int32_t percent) { orv::SetAlpha(Tool(), percent); }

ORV_EXPORT void ORV_CALL ORV_SetColorVary(int32_t value) { Tool().ColorVary = value; }

ORV_EXPORT void ORV_CALL ORV_SetImageBrushMode(int32_t value) { Tool().ImageBrushMode = value; }

ORV_EXPORT void ORV_CALL ORV_SetSolidBrushMode(int32_t value) { Tool().SolidBrushMode = value; }

ORV_EXPORT void ORV_CALL ORV_SetRotateBrushMode(int32_t mode, int32_t degrees) {
    orv::SetRotateBrushMode(Tool(), mode, degrees);
}

ORV_EXPORT void ORV_CALL ORV_SetMixMode(int32_t mode, int32_t amount) { orv::SetMixMode(Tool(), mode, amount); }

ORV_EXPORT void ORV_CALL ORV_SetSize(int32_t size) { orv::SetSize(Tool(), size); }

ORV_EXPORT void ORV_CALL ORV_SetScaleSize(int32_t size) { orv::SetScaleSize(Tool(), size); }

ORV_EXPORT void ORV_CALL ORV_SetPixColorVary(int32_t value) {
    // This setter and the next take the whole engine state and run inside Guarded, whereas the
    // plain tool setters are given only the tool settings.
    Guarded(ORV_EXCPT(SetPixColorVary), [&] { orv::SetPixColorVary(Engine(), value); });
}

ORV_EXPORT void ORV_CALL ORV_SetPixLumVary(int32_t value) {
    Guarded(ORV_EXCPT(SetPixLumVary), [&] { orv::SetPixLumVary(Engine(), value); });
}

ORV_EXPORT void ORV_CALL ORV_DecDrawingLength(void) {
    // Counts down in place through the reference and does not stop at zero: 1 becomes 0, then -1.
    // Only INT32_MIN is held, where another step would overflow.
    int& left = Tool().DrawingLengthLeft;
    if (left != INT32_MIN) --left;
}

// This switch and the two below can only be turned on from here; they take no argument that would
// clear them again.
ORV_EXPORT void ORV_CALL ORV_TempDisableBlend(void) { Tool().TempDisableBlend = 1; }

ORV_EXPORT void ORV_CALL ORV_SetMaskMakerOn(void) { Tool().MaskMakerOn = 1; }

ORV_EXPORT void ORV_CALL ORV_SetEraseModeOn(void) { Tool().EraseModeOn = 1; }

}  // extern "C"
