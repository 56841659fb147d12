// Fuzz target: a compressed layer block from the host (ORV_LoadRGBA32LayerCompressed) through
// the engine. The first byte picks the layer's size (16..31 on each side, over a 16 x 16
// image), the rest is the block. A block that does not inflate to the whole layer is refused
// with its text and leaves the layer exactly as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "orvcore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        ORV_CreateImage(nullptr, 16, 16, 16, 0);
        return true;
    }();
    if (!ready || size < 1 || size > 1u << 20) return 0;
    const int width = 16 + (data[0] & 15), height = 16 + (data[0] >> 4);
    if (ORV_CreateLayer(1, width, height) != 1) return 0;  // transparent white
    ORV_SetLastError("");
    ORV_LoadRGBA32LayerCompressed(data + 1, 0, static_cast<std::int32_t>(size - 1), 1);
    if (std::strcmp(ORV_GetLastError(), "") == 0) return 0;
    if (std::strcmp(ORV_GetLastError(), "LoadRGBA32LayerCompressed Excpt") != 0) std::abort();
    std::vector<std::uint16_t> pixels(16 * 16 * 4);
    ORV_GetRGBA64Layer(reinterpret_cast<std::uint8_t*>(pixels.data()), 16 * 8, 1);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != (i % 4 == 3 ? 0 : 0xFFFF)) std::abort();
    return 0;
}
