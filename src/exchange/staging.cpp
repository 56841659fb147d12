#include "exchange/staging.h"

#include <new>

#include "engine/error.h"

namespace orv {

void CreateNewRGBA(EngineState& s, int width, int height) {
    DeleteNewRGBA(s);
    s.NewRGBA.width = width;
    s.NewRGBA.height = height;
    try {
        if (width <= 0 || height <= 0) throw std::bad_alloc();
        s.NewRGBA.pixels = kit::Buffer<std::uint8_t>::Allocate(kit::ElementCount(width, height, 4));
    } catch (...) {
        s.NewRGBA.pixels.reset();
        SetLastError(s, "CreateNewRGBA Excpt");
    }
}

void DeleteNewRGBA(EngineState& s) { s.NewRGBA.pixels.reset(); }

}  // namespace orv
