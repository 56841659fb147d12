// Exports: resize, crop, quarter turns, mirrors, pan and the point-to-point warp.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "process/geometry.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Passes resizing, cropping, turning, mirroring, panning and warping to the geometry code, which
// changes the picture held by the shared engine. The host gets no result back, so it has to ask
// for the error text to notice a caught exception. Sizes, edges and offsets are forwarded as
// given.
ORV_EXPORT void ORV_CALL ORV_IPLResize(int32_t newWidth, int32_t newHeight, const char* filterName) {
    Guarded(ORV_EXCPT(IPLResize), [&] { orv::IPLResize(Engine(), newWidth, newHeight, filterName); });
}

// The arguments are four edges and not a corner with a size: left 10 and right 30 are passed as 10
// and 30, never as a width.
ORV_EXPORT void ORV_CALL ORV_IPLCrop(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Guarded(ORV_EXCPT(IPLCrop), [&] { orv::IPLCrop(Engine(), left, top, right, bottom); });
}

ORV_EXPORT void ORV_CALL ORV_IPLRotateLeft(void) {
    // Both turns share IPLRotate, and the direction constant is all that differs between them.
    Guarded(ORV_EXCPT(IPLRotateLeft), [&] { orv::IPLRotate(Engine(), orv::kit::QuarterTurn::CounterClockwise); });
}

ORV_EXPORT void ORV_CALL ORV_IPLRotateRight(void) {
    Guarded(ORV_EXCPT(IPLRotateRight), [&] { orv::IPLRotate(Engine(), orv::kit::QuarterTurn::Clockwise); });
}

ORV_EXPORT void ORV_CALL ORV_IPLFlipHorizontal(void) {
    Guarded(ORV_EXCPT(IPLFlipHorizontal), [&] { orv::IPLFlipHorizontal(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_IPLFlipVertical(void) {
    Guarded(TextOf(orv::DepartingText::IPLFlipVertical), [&] { orv::IPLFlipVertical(Engine()); });
}

// The colour and alpha are passed whatever edgeMode is; whether they matter is decided in
// orv::IPLPan.
ORV_EXPORT void ORV_CALL ORV_IPLPan(int32_t dx, int32_t dy, int32_t edgeMode, int32_t red, int32_t green, int32_t blue,
                                    int32_t alpha) {
    Guarded(ORV_EXCPT(IPLPan), [&] { orv::IPLPan(Engine(), dx, dy, edgeMode, red, green, blue, alpha); });
}

ORV_EXPORT void ORV_CALL ORV_WarpPointToPoint(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    Guarded(ORV_EXCPT(WarpPointToPoint), [&] { orv::WarpPointToPoint(Engine(), fromX, fromY, toX, toY); });
}

}  // extern "C"
