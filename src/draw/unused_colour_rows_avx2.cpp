// The colour census built for AVX2 (this file alone is compiled with -mavx2).
#if defined(__AVX2__)
#  include "draw/unused_colour_rows.h"

namespace orv::unused_colour {
void MarkColoursAvx2(const std::uint8_t* rgba, std::size_t pixels, std::uint64_t* bits, std::uint32_t limit) {
    MarkColours(rgba, pixels, bits, limit);
}
}  // namespace orv::unused_colour
#endif
