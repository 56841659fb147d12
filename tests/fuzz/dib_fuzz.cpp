// Fuzz target: the DIB reader the clipboard and the scanner go through, on arbitrary bytes taken
// both as a headerless bitmap and as a .bmp file. A bitmap that decodes has the size its header
// states.
#include <cstdlib>

#include "fuzz_reader.h"
#include "kit/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const orv::kit::Bytes bytes(data, size);
    try {
        int width = 0, height = 0;
        const bool sized = orv::kit::DIBWidth(bytes, &width) && orv::kit::DIBHeight(bytes, &height);
        const auto image = orv::kit::DIBToRGBA(bytes, 255, orv::fuzz::kLimits);
        orv::fuzz::CheckWhole(image, 4);
        if (image && (!sized || image->width != width || image->height != height)) std::abort();
        (void)orv::kit::BmpFileHeaderFor(bytes);
        orv::fuzz::CheckWhole(orv::kit::BMPFileToRGBA(bytes, 255, orv::fuzz::kLimits), 4);
    } catch (const std::bad_alloc&) {}
    return 0;
}
