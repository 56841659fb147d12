// The frame of the four added-noise operations: each value of a channel in the mask gets a
// zero-mean draw of the given distribution (one draw for R, G, B when monochrome), rounded
// and clamped. Row y draws from the stream (call key, y).
#pragma once

#include <algorithm>

#include "kit/executor.h"
#include "kit/image_view.h"
#include "kit/picture_checks.h"
#include "kit/random_keys.h"

namespace orv::kit {

// draw(stream) gives one value of the noise (in levels, mean included).
template <class Draw>
void AddNoise(const ImageView& picture, std::uint64_t key, int monochrome, int mask, Draw draw) {
    const int bpp = picture.bytesPerPixel;
    mask = EffectiveMask(mask, bpp);
    ParallelFor(picture.height, 16, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            CounterStream stream(key, static_cast<std::uint64_t>(y));
            std::uint8_t* p = picture.row(y);
            for (int x = 0; x < picture.width; ++x, p += bpp) {
                if (monochrome != 0) {
                    const double n = draw(stream);
                    for (int c = 0; c < bpp; ++c)
                        if (ChannelOn(mask, c)) p[c] = RoundToByte(p[c] + (c < 3 ? n : draw(stream)));
                } else {
                    for (int c = 0; c < bpp; ++c)
                        if (ChannelOn(mask, c)) p[c] = RoundToByte(p[c] + draw(stream));
                }
            }
        }
    });
}

// sigma of a variance held to 0..4 x 255^2 (a standard deviation of two full ranges at most).
inline double SigmaOf(double variance) { return std::sqrt(std::clamp(variance, 0.0, 4.0 * 255.0 * 255.0)); }

}  // namespace orv::kit
