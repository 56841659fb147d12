// Sharpen: the 5-point Laplacian added back, out = v + s (4v - N - S - E - W) with s = amount
// / 100; amount 100 is the kernel [0 -1 0; -1 5 -1; 0 -1 0]. Edges extended.
#include <algorithm>

#include "kit/executor.h"
#include "kit/filters/window_sums.h"
#include "kit/picture_checks.h"
#include "kit/sharpen/sharpen.h"

namespace orv::kit {

// Each result needs the unmodified values of the rows above and below, so source and destination
// must not share pixels. Bands only read the source and write their own destination rows, which
// lets them run in any order. Channels outside the mask are filled in beforehand and skipped in
// the loop.
bool Sharpen(const ImageView& source, const ImageView& destination, int amount, int mask) {
    if (!UsablePair(source, destination)) return false;
    const float s = static_cast<float>(std::clamp(amount, 0, 1000)) / 100.0f;
    const int w = source.width, h = source.height, bpp = source.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    CopyUnmaskedChannels(source, destination, mask);
    ParallelFor(h, 32, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* up = source.row(ClampIndex(y - 1, h));
            const std::uint8_t* row = source.row(y);
            const std::uint8_t* down = source.row(ClampIndex(y + 1, h));
            std::uint8_t* d = destination.row(y);
            for (int x = 0; x < w; ++x) {
                const int left = ClampIndex(x - 1, w) * bpp, right = ClampIndex(x + 1, w) * bpp;
                for (int c = 0; c < bpp; ++c) {
                    if (!ChannelOn(mask, c)) continue;
                    const int i = x * bpp + c;
                    // Zero on flat areas, which therefore stay unchanged. A value of 100 among
                    // four neighbours of 90 gives 400 - 360 = 40, and amount 50 then yields 120.
                    const int laplacian = 4 * row[i] - up[i] - down[i] - row[left + c] - row[right + c];
                    d[i] = RoundToByte(row[i] + s * static_cast<float>(laplacian));
                }
            }
        }
    });
    return true;
}

}  // namespace orv::kit
