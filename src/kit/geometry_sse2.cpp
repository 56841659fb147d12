// The quarter turn of 4-byte pixels built for SSE2: 16 x 16 pieces of 4 x 4 transposes.
#if defined(__SSE2__)
#  include "kit/geometry_turn_blocks.h"

namespace orv::kit::turn {

void TurnFourByteSse2(const TurnPlanes& g) {
    const int rows = g.rows, cols = g.columns;
    const int r1 = rows / 16 * 16, j1 = cols / 16 * 16;
    WalkBlocks<16, 16>(r1, 0, j1, g.clockwise, [&](int r, int j) { Turn16(g, r, j); });
    TurnRect(g, 0, r1, j1, cols);
    TurnRect(g, r1, rows, 0, cols);
}

}  // namespace orv::kit::turn
#endif
