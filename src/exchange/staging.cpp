/*
 * Creating, adopting and forgetting a picture each free the old pixels before storing the new
 * size, so a failed creation leaves a size without pixels. Reading a DIB avoids that state by
 * decoding into a picture of its own and handing it over once complete.
 */
#include "exchange/staging.h"

#include <new>

#include "engine/error.h"
#include "kit/dib.h"

namespace orv {

void CreateNewRGBA(EngineState& s, int width, int height) {
    DeleteNewRGBA(s);
    s.NewRGBA.width = width;
    s.NewRGBA.height = height;
    try {
        // A side below 1 shares the path of a failed allocation: 0 x 5 keeps that size, has no
        // pixels and records the error.
        if (width <= 0 || height <= 0) throw std::bad_alloc();
        s.NewRGBA.pixels = kit::Buffer<std::uint8_t>::Allocate(kit::ElementCount(width, height, 4));
    } catch (...) {
        s.NewRGBA.pixels.reset();
        SetLastError(s, ORV_EXCPT(CreateNewRGBA));
    }
}

void DeleteNewRGBA(EngineState& s) { s.NewRGBA.pixels.reset(); }

void ForgetNewRGBA(EngineState& s, int width, int height) {
    DeleteNewRGBA(s);
    s.NewRGBA.width = width;
    s.NewRGBA.height = height;
}

bool ReadDIBIntoNewRGBA(EngineState& s, std::span<const std::uint8_t> dib) {
    int width = 0, height = 0;
    if (!kit::DIBWidth(dib, &width) || !kit::DIBHeight(dib, &height)) return false;
    // Decoded before the staging picture is replaced, so that a bad DIB leaves it as it was.
    std::optional<kit::OwnedImage> picture = kit::DIBToRGBA(dib, 255);
    if (!picture) return false;
    AdoptNewRGBA(s, std::move(*picture));
    return true;
}

void AdoptNewRGBA(EngineState& s, kit::OwnedImage&& picture) {
    DeleteNewRGBA(s);
    s.NewRGBA.width = picture.width;
    s.NewRGBA.height = picture.height;
    s.NewRGBA.pixels = std::move(picture.pixels);
}

}  // namespace orv
