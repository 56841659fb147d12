// Fuzz target: the general reader (type guessing, then whichever reader the content picks)
// and the resolution readers.
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const orv::kit::Bytes bytes(data, size);
    try {
        orv::fuzz::CheckWhole(orv::kit::DecodeImageToRGBA(bytes, orv::fuzz::kLimits), 4);
        (void)orv::kit::ReadResolution(orv::kit::GuessFileType(bytes), bytes);
    } catch (const std::bad_alloc&) {}
    return 0;
}
