// Unsharp mask: B, the Gaussian blur of sigma pixels, is what the eye reads as the local
// average; d = v - B is the detail, and out = v + (amount / 100) d where |d| reaches the
// threshold (so flat noise below it is not amplified), else v. Sigma below 0.1 changes
// nothing.
#include <algorithm>

#include "kit/buffer.h"
#include "kit/executor.h"
#include "kit/filters/filters.h"
#include "kit/picture_checks.h"
#include "kit/sharpen/sharpen.h"
#include "kit/sharpen/unsharp_row_kernels.h"
#include "kit/simd/kernel.h"

namespace orv::kit {

namespace {

constexpr simd::Kernel<unsharp_rows::RowFn> kUnsharpRow({
    .scalar = &unsharp_rows::UnsharpRowScalar,
    .avx2 = ORV_SIMD_X86_BUILD(&unsharp_rows::UnsharpRowAvx2),
});

}  // namespace

bool UnsharpMask(const ImageView& source, const ImageView& destination, int amount, double sigma, double threshold,
                 int mask) {
    if (!UsablePair(source, destination) || !Finite(sigma) || !Finite(threshold)) return false;
    const int bpp = source.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    if (sigma < 0.1) {
        CopyUnmaskedChannels(source, destination, 0);
        return true;
    }
    const float gain = static_cast<float>(std::clamp(amount, 0, 1000)) / 100.0f;
    const float t = static_cast<float>(threshold);
    const bool on[4] = {ChannelOn(mask, 0), ChannelOn(mask, 1), ChannelOn(mask, 2), ChannelOn(mask, 3)};
    // The blur goes into the destination first; each value then becomes the sharpened one.
    GaussianBlur(source, destination, sigma, 15);
    const unsharp_rows::RowFn row = kUnsharpRow();
    ParallelFor(source.height, 32, [&](int begin, int end) {
        const std::size_t rowValues = static_cast<std::size_t>(source.width) * bpp;
        for (int y = begin; y < end; ++y) {
            const std::uint8_t* s = source.row(y);
            std::uint8_t* d = destination.row(y);
            row(s, d, rowValues, gain, t);
            if (mask != (1 << bpp) - 1)
                for (std::size_t i = 0; i < rowValues; i += static_cast<std::size_t>(bpp))
                    for (int c = 0; c < bpp; ++c)
                        if (!on[c]) d[i + c] = s[i + c];
        }
    });
    return true;
}

}  // namespace orv::kit
