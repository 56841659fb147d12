/*
 * Lets the screen reader fill the staging pixels directly, through a callback that allocates them
 * once it is given the size; the paste then views those same pixels as its source.
 */
#include "exchange/screen_capture.h"

#include "exchange/layer_picture.h"
#include "exchange/staging.h"
#include "os/screen_capture.h"

namespace orv {

bool ScreenCapture(EngineState& s) {
    bool replaced = false;
    const bool captured = os::CaptureScreen([&](int width, int height) -> std::uint8_t* {
        CreateNewRGBA(s, width, height);
        replaced = true;
        return HasNewRGBA(s) ? s.NewRGBA.pixels.data() : nullptr;
    });
    // Without a callback run the earlier staging picture is still there and must stay.
    if (!captured && replaced) DeleteNewRGBA(s);
    return captured;
}

bool ScreenCaptureInto(EngineState& s) {
    struct Emptied {
        EngineState& s;
        ~Emptied() { DeleteNewRGBA(s); }
    } emptied{s};
    if (!ScreenCapture(s)) return false;
    const kit::ImageView screen{s.NewRGBA.pixels.data(), s.NewRGBA.width, s.NewRGBA.height, 4,
                                static_cast<std::ptrdiff_t>(s.NewRGBA.width) * 4};
    return PasteIntoCurrentLayer(s, screen, 0, 0);
}

}  // namespace orv
