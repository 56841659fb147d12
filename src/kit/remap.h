// Remapping: every destination pixel samples the source at a point a mapping gives for it.
// This is the one sampler behind the transform list, the push warp, the polygon warp and the
// runner's distortions.
//
// Coordinates are continuous: pixel (x, y) covers [x, x + 1) x [y, y + 1); its centre is
// (x + 0.5, y + 0.5). A point outside the source is resolved by the edge mode.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/image_view.h"

namespace orv::kit {

struct PointF {
    double x = 0, y = 0;
};

// What a point outside the source samples. The numbers are those hosts pass.
enum class EdgeMode : int {
    Fill = 0,    // the fill colour
    Clamp = 1,   // the nearest edge pixel
    Wrap = 2,    // the picture repeats
    Mirror = 3,  // the picture repeats, every other copy mirrored
};
inline constexpr int kEdgeModeCount = 4;

// How a point between pixel centres is sampled. The numbers are those hosts pass.
enum class Sampling : int {
    Nearest = 0,   // the pixel the point falls in
    Bilinear = 1,  // the four nearest pixels, weights in 1/256
    Bicubic = 2,   // the sixteen nearest, Catmull-Rom weights in 1/256 (clamped to 0..255)
};
inline constexpr int kSamplingCount = 3;

// Maps one destination row in place: on entry points[x] is the centre of pixel x of the row,
// on return the source point that pixel samples. Called once per row, rows in any order and
// from several threads at once, so a mapping keeps no state of its own.
using RowMapping = std::function<void(PointF* points, int count)>;

// A RowMapping from a mapping of one point (inlined into the row loop).
template <class F>
RowMapping Pointwise(F f) {
    return [f](PointF* points, int count) {
        for (int x = 0; x < count; ++x) points[x] = f(points[x]);
    };
}

// Samples every destination pixel from the source through the mapping (1, 3 or 4 bytes a
// pixel, like the source; the sizes may differ). The fill colour holds byte c of a pixel in
// bits 8c..8c+7. False, destination untouched, when a picture is empty, the pixel sizes
// disagree or are not 1, 3 or 4, `sampling` is outside 0..2 or the mapping is empty. Source
// and destination must not overlap. Points that are not numbers sample as far outside.
bool Remap(const ImageView& source, const ImageView& destination, const RowMapping& mapping, int sampling,
           EdgeMode edge, std::uint32_t fillColour);

// Samples `count` points of the source into `out` (count pixels of the source's size), as
// Remap does for one row. False, nothing written, as Remap.
bool SamplePoints(const ImageView& source, const PointF* points, int count, int sampling, EdgeMode edge,
                  std::uint32_t fillColour, std::uint8_t* out);

// Column (or row) i of an n-pixel picture under the edge mode; -1 means the fill colour.
long long EdgeIndex(long long i, long long n, EdgeMode e);

}  // namespace orv::kit
