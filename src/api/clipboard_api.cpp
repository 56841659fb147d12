// Exports: the clipboard and the screen capture.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "engine/failure_texts.h"
#include "exchange/clipboard.h"
#include "exchange/screen_capture.h"

using orv::DepartingText;
using orv::TextOf;
using orv::api::Engine;
using orv::api::Guarded;

namespace {
// Passes clipboard and screen-capture requests to the exchange code and turns its yes/no answers
// into bytes for the C interface, with Flag giving exactly 1 or 0. The exports that fetch a
// picture return 0 both when the engine function answers false and when an exception is caught;
// only in the second case does Guarded record an error text.
std::uint8_t Flag(bool b) { return b ? 1 : 0; }
}  // namespace

extern "C" {

ORV_EXPORT void ORV_CALL ORV_ToClipboard(void) {
    Guarded(ORV_EXCPT(ToClipboard), [&] { orv::ToClipboard(Engine()); });
}

// The picture is the host's own memory, so width and height must describe rgba and not the
// engine's image.
ORV_EXPORT void ORV_CALL ORV_RGBA32ToClipboard(uint8_t* rgba, int32_t width, int32_t height) {
    Guarded(ORV_EXCPT(RGBA32ToClipboard), [&] { orv::RGBA32ToClipboard(Engine(), rgba, width, height); });
}

ORV_EXPORT void ORV_CALL ORV_ToClipboardRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Guarded(TextOf(DepartingText::ToClipboardRect), [&] { orv::ToClipboardRect(Engine(), x1, y1, x2, y2); });
}

ORV_EXPORT uint8_t ORV_CALL ORV_FromClipboard(void) {
    // Writing uint8_t{0} and not a bare 0 makes Guarded deduce uint8_t as its result type,
    // matching Flag.
    return Guarded(TextOf(DepartingText::FromClipboard), uint8_t{0},
                   [&] { return Flag(orv::FromClipboard(Engine())); });
}

ORV_EXPORT uint8_t ORV_CALL ORV_FromClipboardInto(int32_t x, int32_t y) {
    return Guarded(TextOf(DepartingText::FromClipboardInto), uint8_t{0},
                   [&] { return Flag(orv::FromClipboardInto(Engine(), x, y)); });
}

ORV_EXPORT uint8_t ORV_CALL ORV_ScreenCapture(void) {
    return Guarded(ORV_EXCPT(ScreenCapture), uint8_t{0}, [&] { return Flag(orv::ScreenCapture(Engine())); });
}

ORV_EXPORT uint8_t ORV_CALL ORV_ScreenCaptureInto(void) {
    return Guarded(ORV_EXCPT(ScreenCaptureInto), uint8_t{0}, [&] { return Flag(orv::ScreenCaptureInto(Engine())); });
}

}  // extern "C"
