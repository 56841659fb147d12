// The runner's numbered effects, by family; the table of effect_table.cpp names them. Each
// takes a 4-byte B, G, R, A picture and values already held to their ranges.
#pragma once

#include "kit/image_view.h"
#include "script/effect_table.h"

namespace orv::script {

// Filters (colour_filters.cpp, relief_filters.cpp, rank_filters.cpp).
bool Colorize(const kit::ImageView&, const EffectValues&);       // 28
bool AdjustHsv(const kit::ImageView&, const EffectValues&);      // 32
bool Edge(const kit::ImageView&, const EffectValues&);           // 19
bool Bump(const kit::ImageView&, const EffectValues&);           // 27
bool Emboss2(const kit::ImageView&, const EffectValues&);        // 23
bool MaximumFilter(const kit::ImageView&, const EffectValues&);  // 25
bool MinimumFilter(const kit::ImageView&, const EffectValues&);  // 26

// Generators (shapes.cpp, strokes.cpp, fields.cpp, plasma.cpp, perlin.cpp, pattern.cpp).
bool Lines(const kit::ImageView&, const EffectValues&);          // 1
bool Circles(const kit::ImageView&, const EffectValues&);        // 2
bool Rectangles(const kit::ImageView&, const EffectValues&);     // 3
bool Points(const kit::ImageView&, const EffectValues&);         // 43
bool Splines(const kit::ImageView&, const EffectValues&);        // 4
bool Worms(const kit::ImageView&, const EffectValues&);          // 37
bool Trees(const kit::ImageView&, const EffectValues&);          // 58
// Value 5 must be at least 1, as it divides: width 10 in grains of 3 gives (10 + 2) / 3 = 4
// columns.
bool GenerateNoise(const kit::ImageView&, const EffectValues&);  // 21
bool Blobs(const kit::ImageView&, const EffectValues&);          // 20
// Value 4 divides 100, so it must not be 0; values 5 and 6 are raised to at least 1.
bool Fibers(const kit::ImageView&, const EffectValues&);         // 59
// With flag 0 one lattice is rebuilt for each channel, so a channel must be written out before the
// next Build.
bool Plasma(const kit::ImageView&, const EffectValues&);         // 5
bool FractalPlasma(const kit::ImageView&, const EffectValues&);  // 55
// Draws no random numbers: value 3 is a frequency here, not a seed.
bool SinePlasma(const kit::ImageView&, const EffectValues&);     // 24
// Needs the whole field before drawing, since the stretch uses its extremes; a flat field is drawn
// at half level.
bool PerlinNoise(const kit::ImageView&, const EffectValues&);    // 11
// A negative kind wraps round too: -1 gives (-1 + 6) % 6 = 5, the diagonal stripes.
bool Pattern(const kit::ImageView&, const EffectValues&);        // 42

// Distortions (distort_polar.cpp, distort_waves.cpp, distort_tiles.cpp, scratch.cpp,
// seamless.cpp).
bool Twirl(const kit::ImageView&, const EffectValues&);           // 6
bool Kaleidoscope(const kit::ImageView&, const EffectValues&);    // 49
bool Zoom(const kit::ImageView&, const EffectValues&);            // 50
bool Rotate(const kit::ImageView&, const EffectValues&);          // 51
bool SineDistortion(const kit::ImageView&, const EffectValues&);  // 13
// Value 3 divides, so it must not be 0. At 0 degrees the phase runs along x and pixels shift along
// y.
bool Waves(const kit::ImageView&, const EffectValues&);           // 16
// The picture centre stays put; with value 3 at 100, a point 50 px straight below it samples 5 px
// to the right.
bool Tilt(const kit::ImageView&, const EffectValues&);            // 54
bool Divider(const kit::ImageView&, const EffectValues&);         // 17
bool Carpet(const kit::ImageView&, const EffectValues&);          // 18
bool Glass(const kit::ImageView&, const EffectValues&);           // 39
bool Voxel(const kit::ImageView&, const EffectValues&);           // 22
bool Scratch(const kit::ImageView&, const EffectValues&);         // 56
bool Seamless(const kit::ImageView&, const EffectValues&);        // 52

}  // namespace orv::script
