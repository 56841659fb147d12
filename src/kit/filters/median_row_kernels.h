// The vector builds of one row of window medians (radius 1 or 2): see median_row_vector.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::kit::median_network {

// rows: the 2r + 1 rows of the windows, each padded with r pixels on both sides (edges
// extended), so that row j's window values for output value k start at rows[j][k]. out gets
// `values` medians. r is 1 or 2; bpp 1 to 4.
using MedianRowFn = void (*)(const std::uint8_t* const* rows, int r, std::size_t values, int bpp, std::uint8_t* out);

void MedianRowSse2(const std::uint8_t* const* rows, int r, std::size_t values, int bpp, std::uint8_t* out);
void MedianRowAvx2(const std::uint8_t* const* rows, int r, std::size_t values, int bpp, std::uint8_t* out);

}  // namespace orv::kit::median_network
