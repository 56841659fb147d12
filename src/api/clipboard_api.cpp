// Exports: the clipboard and the screen capture.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "exchange/clipboard.h"
#include "exchange/screen_capture.h"

using orv::api::Engine;
using orv::api::Guarded;

namespace {
std::uint8_t Flag(bool b) { return b ? 1 : 0; }
}  // namespace

extern "C" {

ORV_EXPORT void ORV_CALL ORV_ToClipboard(void) {
    Guarded("ToClipboard Excpt", [&] { orv::ToClipboard(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_RGBA32ToClipboard(uint8_t* rgba, int32_t width, int32_t height) {
    Guarded("RGBA32ToClipboard Excpt", [&] { orv::RGBA32ToClipboard(Engine(), rgba, width, height); });
}

ORV_EXPORT void ORV_CALL ORV_ToClipboardRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Guarded("ToClipBoardRect Excpt", [&] { orv::ToClipboardRect(Engine(), x1, y1, x2, y2); });
}

ORV_EXPORT uint8_t ORV_CALL ORV_FromClipboard(void) {
    return Guarded("FromClipBoard Excpt", uint8_t{0}, [&] { return Flag(orv::FromClipboard(Engine())); });
}

ORV_EXPORT uint8_t ORV_CALL ORV_FromClipboardInto(int32_t x, int32_t y) {
    return Guarded("FromClipBoardInto Excpt", uint8_t{0}, [&] { return Flag(orv::FromClipboardInto(Engine(), x, y)); });
}

ORV_EXPORT uint8_t ORV_CALL ORV_ScreenCapture(void) {
    return Guarded("ScreenCapture Excpt", uint8_t{0}, [&] { return Flag(orv::ScreenCapture(Engine())); });
}

ORV_EXPORT uint8_t ORV_CALL ORV_ScreenCaptureInto(void) {
    return Guarded("ScreenCaptureInto Excpt", uint8_t{0}, [&] { return Flag(orv::ScreenCaptureInto(Engine())); });
}

}  // extern "C"
