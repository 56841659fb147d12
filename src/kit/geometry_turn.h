// The vector quarter turn of 4-byte pixels, built for SSE2 (geometry_sse2.cpp) and AVX2
// (geometry_avx2.cpp); geometry.cpp chooses. Their shared pieces are in geometry_turn_blocks.h.
//
// Pixels are turned in destination order, a block of kBlock x kBlock destination pixels
// at a time: a block touches kBlock source rows and kBlock destination rows, 512 bytes of each,
// so that both sides stay within the cache and the address-translation cache although every
// source row of a column walk lies on another page. Inside a block the source is read with
// rising addresses along its rows and one direction down its columns, the walk the hardware
// prefetcher follows; a counter-clockwise turn therefore fills its destination rows bottom up.
// (Longer blocks, software prefetch and turning the edges inside the blocks measured slower.)
//
// Destination pixel (r, j) is source (r, H-1-j) for a clockwise turn and (W-1-r, j) otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::kit::turn {

// The two pictures of a turn: the destination has `rows` rows of `columns` pixels, the source
// `columns` rows of `rows` pixels.
struct TurnPlanes {
    const std::uint8_t* source;
    std::ptrdiff_t sourceRowBytes;
    std::uint8_t* destination;
    std::ptrdiff_t destinationRowBytes;
    int rows, columns;
    bool clockwise;
};

void TurnFourByteSse2(const TurnPlanes& planes);
void TurnFourByteAvx2(const TurnPlanes& planes);

}  // namespace orv::kit::turn
