// The transform list: geometric transforms as mappings from destination coordinates to source
// coordinates, applied by one sampler (kit/remap.h). A caller clears a list, adds transforms
// for a picture size, and processes a source into a destination; each destination pixel
// centre passes through the mappings in the order they were added, and the point it reaches
// is sampled from the source under the list's edge mode.
//
// Centres: the transforms that take centre offsets (cx, cy) turn about ((W + cx) / 2,
// (H + cy) / 2), so offsets run from -W (the left edge) through 0 (the middle) to +W (the
// right edge), and likewise for y. Every transform that takes an edge mode sets the list's
// mode (0 fill, 1 clamp, 2 wrap, 3 mirror; another value refuses the transform); the others
// set it to clamp. Values are held to the ranges given with each call; a value that is not a
// finite number, or a size that is not positive or differs from the list's, refuses the call
// and leaves the list as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/image_view.h"
#include "kit/remap.h"

namespace orv::kit {

using SourceMapping = std::function<PointF(PointF)>;

class TransformList {
  public:
    void Clear();
    bool empty() const noexcept { return steps_.empty(); }

    // Moves the picture by (dx, dy) whole or fractional pixels: destination point p samples
    // source point p - (dx, dy).
    bool AddOffset(int width, int height, double dx, double dy, int edgeMode);

    // Whirl inside the circle of `radius` px (below 1: nothing turns) about the centre: at
    // d = |p - c| / radius below 1, p samples c + Rot(angle (1 - d)^2)(p - c), where Rot(a)
    // maps (x, y) to (x cos a + y sin a, -x sin a + y cos a). Angle in degrees, -180..180.
    bool AddSpin(int width, int height, double radius, double angleDegrees, int cx, int cy);
    // The whirl whose angle waves with the distance: angle (1 - d)^2 cos(2 pi waves d / 10),
    // `waves` in tenths of a wave over the radius, 0..100.
    bool AddSpinWave(int width, int height, double radius, double angleDegrees, double waves, int cx, int cy);
    // Pinch: at d below 1, p samples c + (p - c) sin(pi d / 2)^(-s) with s = strength / 100,
    // strength 0..100 (0 changes nothing, larger values pull the content toward the centre).
    bool AddPinch(int width, int height, double radius, double strength, int cx, int cy);
    // Lens (a bulge): at d below 1, p samples c + (p - c) sin(pi d / 2)^(1/2).
    bool AddLens(int width, int height, double radius, int cx, int cy);
    // Concentric ripple: at r = |p - c| below the radius, p samples p + u A sin(2 pi r /
    // wavelength)(1 - r / radius), u the unit vector from the centre. Wavelength below 2 is 2;
    // amplitude -10000..10000 px.
    bool AddRipple(int width, int height, double radius, double wavelength, double amplitude, double cx, double cy,
                   int edgeMode);
    // Waves across both axes: p samples (x + A sin(2 pi y / wavelength), y + A sin(2 pi x /
    // wavelength)). A 0..20 px, wavelength below 2 is 2.
    bool AddWave(int width, int height, double amplitude, double wavelength, int edgeMode);
    // Zig-zag: p samples (x + A tri(y / wavelength), y), tri(t) = 4 |t - floor(t + 1/2)| - 1.
    // A 0..20 px, wavelength below 2 is 2.
    bool AddZigZag(int width, int height, double amplitude, int wavelength, int edgeMode);
    // Angular ripple about the picture centre: the point at polar (r, phi) samples
    // (r, phi + (pi / 8) sin(2 pi r / radius)); radius below 2 is 2.
    bool AddWow(int width, int height, double radius, int edgeMode);
    // The whole picture drawn into the ellipse of semi-axes a, b (below 1: 1): p at elliptical
    // radius rho and angle phi samples the point at angle phi, the fraction rho of the way from
    // the centre to the picture's border; rho above 1 meets the edge mode.
    bool AddElliptical(int width, int height, double a, double b, int cx, int cy, int edgeMode);
    // Marble: p samples p + 4k (T(x / sx, y / sy), T(x / sx + 5.2, y / sy + 1.3)), T a four-octave
    // gradient-noise turbulence in -1..1 with a fixed permutation. k 0.5..5.5, sx, sy 3..83 px.
    bool AddMarble(int width, int height, double k, double sx, double sy);
    // Frosted glass: each pixel samples the pixel (i, j) away, i and j whole numbers uniform in
    // -d..d drawn from `key` and the pixel's place (so the same key repeats the picture, and
    // no pixel depends on another). d 0..50.
    bool AddRandom(int width, int height, double d, std::uint64_t key);
    // Displacement by a grey map: p samples p + s (g(p) - 128) / 128 (1, 1), g the map repeated
    // over the picture from its top-left corner (1 byte a pixel; it is copied). s 0..100 px.
    // Refused also for an empty map or one of another pixel size.
    bool AddBumpDisplacement(int width, int height, double strength, const ImageView& map);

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
        RowMapping mapping;     // none for a shift
        double dx = 0, dy = 0;  // a shift when mapping is empty
    };
    bool Fits(int width, int height) const;
    // Adds a mapping after the size check; sets the edge mode.
    bool Add(int width, int height, RowMapping mapping, EdgeMode edge);
    // The edge mode of an argument, or false.
    static bool EdgeOf(int value, EdgeMode& edge);

    std::vector<Step> steps_;
    int width_ = 0, height_ = 0;
    EdgeMode edge_ = EdgeMode::Fill;
};

// The centre a pair of offsets names on a width x height picture: ((W + cx) / 2, (H + cy) / 2).
constexpr PointF CentreOf(int width, int height, double cx, double cy) { return {(width + cx) / 2, (height + cy) / 2}; }

}  // namespace orv::kit
