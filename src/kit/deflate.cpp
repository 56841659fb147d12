/*
 * Packs and unpacks whole memory buffers as zlib streams, each call owning its own z_stream from
 * init to end, so calls share no state. Both directions run the same loop: top up zlib's input and
 * output counts from what is left, run one step, and stop at the stream's end, an error or a spent
 * buffer.
 */
#include "kit/deflate.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

namespace orv::kit {

namespace {
// zlib counts in uInt; feed and drain very large buffers in pieces.
constexpr std::size_t kChunk = static_cast<std::size_t>(UINT_MAX) & ~static_cast<std::size_t>(0xFFFF);
}

// For 1,000,000 bytes this gives 1,000,000 + 1,000 + 244 + 64 = 1,001,308.
std::size_t DeflateBound(std::size_t inputLength) {
    return inputLength + inputLength / 1000 + (inputLength >> 12) + 64;
}

std::size_t DeflateBuffer(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                          std::size_t outputCapacity) {
    if (input == nullptr || output == nullptr || outputCapacity == 0) return 0;
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return 0;
    std::size_t inLeft = inputLength, outLeft = outputCapacity;
    z.next_in = const_cast<Bytef*>(input);
    z.next_out = output;
    int rc = Z_OK;
    while (rc == Z_OK) {
        // zlib advances next_in and next_out itself over the contiguous buffers, so only the
        // counts are refilled.
        if (z.avail_in == 0 && inLeft != 0) {
            z.avail_in = static_cast<uInt>(std::min(inLeft, kChunk));
            inLeft -= z.avail_in;
        }
        if (z.avail_out == 0) {
            // Leaves rc at Z_OK, so the call returns 0 even though output already holds part of a
            // stream.
            if (outLeft == 0) break;
            z.avail_out = static_cast<uInt>(std::min(outLeft, kChunk));
            outLeft -= z.avail_out;
        }
        // Z_FINISH starts once the last piece is handed over and stays, since inLeft never grows;
        // empty input finishes at once.
        rc = deflate(&z, inLeft == 0 ? Z_FINISH : Z_NO_FLUSH);
        // No progress is fine while the output is merely full; the top of the loop decides.
        if (rc == Z_BUF_ERROR && z.avail_out == 0) rc = Z_OK;
    }
    const bool done = rc == Z_STREAM_END;
    const std::size_t written = static_cast<std::size_t>(z.total_out);
    deflateEnd(&z);
    return done ? written : 0;
}

InflateResult InflateBuffer(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                            std::size_t outputCapacity) {
    InflateResult result;
    if (input == nullptr || output == nullptr) return result;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return result;
    std::size_t inLeft = inputLength, outLeft = outputCapacity;
    z.next_in = const_cast<Bytef*>(input);
    z.next_out = output;
    int rc = Z_OK;
    for (;;) {
        if (z.avail_in == 0 && inLeft != 0) {
            z.avail_in = static_cast<uInt>(std::min(inLeft, kChunk));
            inLeft -= z.avail_in;
        }
        if (z.avail_out == 0 && outLeft != 0) {
            z.avail_out = static_cast<uInt>(std::min(outLeft, kChunk));
            outLeft -= z.avail_out;
        }
        if (z.avail_out == 0) break;  // output full
        rc = inflate(&z, Z_NO_FLUSH);
        // Z_STREAM_END leaves here too, so bytes after the stream's end are ignored and complete
        // is still true.
        if (rc != Z_OK) break;
        if (z.avail_in == 0 && inLeft == 0) break;  // input used up without an end
    }
    result.produced = static_cast<std::size_t>(z.total_out);
    result.complete = rc == Z_STREAM_END;
    inflateEnd(&z);
    return result;
}

}  // namespace orv::kit
