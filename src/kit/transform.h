// The transform list: geometric transforms as mappings from destination coordinates to source
// coordinates, applied by one sampler. A caller clears a list, adds transforms for a picture
// size, and processes a source into a destination; each destination pixel centre passes
// through the mappings in the order they were added, and the point it reaches is sampled from
// the source under the list's edge mode.
//
// Coordinates are continuous: pixel (x, y) covers [x, x + 1) x [y, y + 1); its centre is
// (x + 0.5, y + 0.5).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kit/image_view.h"

namespace orv::kit {

struct PointF {
    double x = 0, y = 0;
};

// What a point outside the source samples. The numbers are those hosts pass.
enum class EdgeMode : int {
    Fill = 0,    // the fill colour given to Process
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

using SourceMapping = std::function<PointF(PointF)>;

class TransformList {
  public:
    void Clear();
    bool empty() const noexcept { return steps_.empty(); }

    // Moves the picture by (dx, dy): destination point p samples source point p - (dx, dy).
    // Sets the list's edge mode. False (list unchanged) for a size that is not positive, a
    // size other than the list's, an offset that is not a finite number, or an edge mode
    // outside 0..3.
    bool AddOffset(int width, int height, double dx, double dy, int edgeMode);

    // Any other mapping, for a width x height picture; the edge mode stays as it is. False on
    // a size that is not positive or differs from the list's, or an empty mapping.
    bool AddMapping(int width, int height, SourceMapping mapping);
    void SetEdgeMode(EdgeMode mode) noexcept { edge_ = mode; }

    // Samples every destination pixel (1, 3 or 4 bytes a pixel, like the source). The fill
    // colour holds byte c of a pixel in bits 8c..8c+7. False, destination untouched, when the
    // source is not the list's size, the pixel sizes disagree or are not 1, 3 or 4, or
    // `sampling` is outside 0..2. An empty list copies the source.
    bool Process(const ImageView& source, const ImageView& destination, int sampling, std::uint32_t fillColour) const;

  private:
    struct Step {
        SourceMapping mapping;  // none for a shift
        double dx = 0, dy = 0;  // a shift when mapping is empty
    };
    bool Fits(int width, int height) const;

    std::vector<Step> steps_;
    int width_ = 0, height_ = 0;
    EdgeMode edge_ = EdgeMode::Fill;
};

}  // namespace orv::kit
