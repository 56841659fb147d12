// Deflate and inflate of whole buffers (zlib streams).
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::kit {

// Compresses `input` into `output`. Returns the compressed length, or 0 when the output
// capacity is too small or the input is not there.
std::size_t DeflateBuffer(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                          std::size_t outputCapacity);

// An upper bound for the compressed length of `inputLength` bytes.
std::size_t DeflateBound(std::size_t inputLength);

struct InflateResult {
    std::size_t produced = 0;  // bytes written to the output
    bool complete = false;     // the stream ended cleanly within the output capacity
};

// Decompresses into at most `outputCapacity` bytes: a stream that would produce more stops
// there (never writing past the output), a corrupt or truncated one stops where it breaks.
InflateResult InflateBuffer(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                            std::size_t outputCapacity);

}  // namespace orv::kit
