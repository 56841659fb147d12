// Fuzz target: metafile playback (WMF and EMF, with the bitmaps inside them) on arbitrary
// bytes, at the file's own size and at a requested one.
#include "fuzz_reader.h"
#include "kit/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const orv::kit::Bytes bytes(data, size);
    try {
        orv::fuzz::CheckWhole(orv::kit::RenderMetafile(bytes, 0, 0, 0xFFFFFF, orv::fuzz::kLimits), 3);
        orv::fuzz::CheckWhole(orv::kit::RenderMetafile(bytes, 37, 23, 0x123456, orv::fuzz::kLimits), 3);
    } catch (const std::bad_alloc&) {}
    return 0;
}
