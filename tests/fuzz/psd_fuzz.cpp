// Fuzz target: the PSD reader and its resolution reader on arbitrary bytes.
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orv::fuzz::Run(data, size, orv::kit::DecodePSD, orv::kit::ReadPSDResolution);
}
