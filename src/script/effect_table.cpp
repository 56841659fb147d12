// The table of numbered effects. Each effect's own values are listed with their default and
// range; where a value is a count, a size or a seed its range is what any picture of up to
// 10000 x 10000 pixels can use.
#include "script/effect_table.h"

#include <algorithm>
#include <climits>

#include "kit/named_table.h"
#include "script/effects/effects.h"

namespace orv::script {

namespace {

constexpr int kAny = INT_MAX;
constexpr int kCount = 1000000;   // shapes, strokes, dots
constexpr int kSize = 10000;      // lengths and sides in pixels
// Serves as the fallback of each entry built by Mode(), so an effect run with its defaults gets
// this mode.
constexpr int kModeDefault = 12;  // paint over the present pixels

// These three apply to each effect in addition to its own list. The reserved value 2 has the whole
// int range, so clamping passes it through unchanged.
constexpr ValueSpec kCommon[] = {{kEnabledValue, 1, 0, 1}, {kOpacityValue, 100, 0, 100}, {2, 0, INT_MIN, kAny}};

// The full int range means a seed, negative ones included, reaches the effect exactly as given.
// DrawShapes and Glass both take their seed from v[3], so the number is fixed here and not a
// parameter.
constexpr ValueSpec Seed() { return {3, 0, INT_MIN, kAny}; }
// The position differs from effect to effect, hence the parameter. Clamping never alters a mode,
// so a number that names no mode still arrives at the effect and has to be dealt with there.
constexpr ValueSpec Mode(int n) { return {n, kModeDefault, INT_MIN, kAny}; }
constexpr ValueSpec Flag(int n, int d = 0) { return {n, d, 0, 1}; }
constexpr ValueSpec Byte(int n, int d = 0) { return {n, d, 0, 255}; }
// Unlike Flag and Byte there is no default for d, because the fallbacks in use differ: 0, 10, 50
// and 100 all occur.
constexpr ValueSpec Percent(int n, int d) { return {n, d, 0, 100}; }

// Filters.
constexpr ValueSpec kColorize[] = {Byte(3, 0), Byte(4, 128), Byte(5, 128)};
// The 200 limits allow at most a doubling. AdjustHsv then caps the product at 1, so a saturation
// of 0.7 with value 4 at 200 gives 1.0 and not 1.4.
constexpr ValueSpec kAdjustHsv[] = {{3, 0, 0, 360}, {4, 100, 0, 200}, {5, 100, 0, 200}};
constexpr ValueSpec kEdge[] = {Byte(3, 64), Percent(4, 100), Percent(5, 0)};
constexpr ValueSpec kBump[] = {{3, 256, 1, 256}, {4, 10, 1, 51}, {5, 0, -25, 25}};
constexpr ValueSpec kEmboss2[] = {{3, 64, 1, 256}, {4, 135, 0, 360}, {5, 45, 0, 180}, Percent(7, 0)};
// Shared by entries 25 and 26, so a change here alters both.
constexpr ValueSpec kRank[] = {{3, 1, 1, 26}};

// Generators.
constexpr ValueSpec kLines[] = {Seed(),
                                {4, 100, 0, kCount},
                                {5, 100, 0, kSize},
                                {6, 45, 0, 360},
                                {7, 1, 0, 100},
                                Byte(8),
                                Byte(9),
                                Byte(10),
                                Mode(14),
                                Flag(15),
                                Flag(16, 1),
                                Percent(17, 0),
                                Percent(18, 50)};
// Numbers may have gaps: 6 and 11 to 13 are absent here. FindValue returns null for those,
// DefaultValues leaves them at 0 and HeldToRanges does not clamp them.
constexpr ValueSpec kCircles[] = {
    Seed(),   {4, 50, 0, kCount}, {5, 50, 0, kSize}, {7, 0, 0, kSize}, Byte(8),          Byte(9),
    Byte(10), Mode(14),           Flag(15),          Flag(16, 1),      Percent(17, 100), Percent(18, 50)};
constexpr ValueSpec kRectangles[] = {
    Seed(),   {4, 50, 0, kCount}, {5, 50, 0, kSize}, {6, 50, 0, kSize}, {7, 0, 0, kSize}, Byte(8),        Byte(9),
    Byte(10), Mode(14),           Flag(15),          Flag(16, 1),       Percent(17, 100), Percent(18, 50)};
// The three byte values start at 9 and the mode sits at 15, one higher than in kCircles. A layout
// copied from another effect would therefore read the wrong slots.
constexpr ValueSpec kSplines[] = {
    Seed(),   {4, 20, 0, kCount}, {5, 4, 0, 64}, {7, 100, 0, kSize}, {8, 2, 0, 100},   Byte(9),
    Byte(10), Byte(11),           Mode(15),      Flag(16),           Percent(17, 100), Percent(18, 50)};
constexpr ValueSpec kWorms[] = {
    Seed(),  {4, 50, 0, kCount}, {5, 200, 0, kSize}, {6, 100, 0, 3600}, {7, 3, 0, 100},  Byte(8),
    Byte(9), Byte(10),           Mode(14),           Flag(15),          Percent(16, 100)};
constexpr ValueSpec kPoints[] = {Seed(),   {4, 1000, 0, kCount}, {5, 0, 0, 100}, Byte(6), Byte(7), Byte(8), Mode(12),
                                 Flag(13), Percent(14, 100)};
constexpr ValueSpec kFibers[] = {Seed(),  {4, 20, 4, 104}, {5, 50, 0, kSize}, {6, 2, 0, 100},  {7, 10, 0, 25}, Byte(8),
                                 Byte(9), Byte(10),        Percent(11, 100),  Percent(12, 50), Mode(16)};
// The upper limit of value 4 is 100000, a tenth of kCount.
constexpr ValueSpec kTrees[] = {Seed(),         {4, 5, 0, 100000}, {5, 100, 0, kSize}, {6, 6, 0, 10},
                                {8, 4, 0, 100}, Byte(9),           Byte(10),           Byte(11),
                                Mode(15),       Flag(16),          Percent(17, 100),   {19, 25, 0, 100}};
constexpr ValueSpec kGenerateNoise[] = {Seed(),  {4, 50, 1, 101}, {5, 1, 1, 101}, Percent(6, 100), Byte(7),
                                        Byte(8), Byte(9),         Mode(13),       Flag(14)};
constexpr ValueSpec kBlobs[] = {Seed(),  {4, 10, 0, 100000}, {5, 50, 0, kSize}, Byte(7), Byte(8),
                                Byte(9), Mode(13),           Flag(14)};
// The byte values default to 255 here, where the shape generators above leave them at 0.
constexpr ValueSpec kPlasma[] = {Seed(),       {4, 100, 0, 500}, Byte(5, 255), Byte(6, 255),
                                 Byte(7, 255), Mode(11),         Flag(12)};
// No seed in this list: value 3 is an ordinary setting from 0 to 33, so code must not assume that
// slot 3 holds a seed for every generator.
constexpr ValueSpec kSinePlasma[] = {{3, 3, 0, 33}, {4, 3, 0, 33}, {5, 50, 0, 250}, {6, 0, 0, 250},
                                     Byte(7, 255),  Byte(8, 255),  Byte(9, 255),    Mode(13)};
constexpr ValueSpec kFractalPlasma[] = {Seed(), Byte(4, 255), Byte(5, 255), Byte(6, 255), Mode(10), Flag(11)};
constexpr ValueSpec kPerlin[] = {Seed(),       {4, 50, 1, 101}, {5, 50, 1, 100}, Byte(6, 255),
                                 Byte(7, 255), Byte(8, 255),    Mode(12),        Flag(13)};
// The lower limit of 1 keeps values 3 and 4 from being zero, while value 6 accepts any int,
// negative ones too.
constexpr ValueSpec kPattern[] = {{3, 16, 1, kSize}, {4, 16, 1, kSize}, {5, 2, 0, kSize}, {6, 0, INT_MIN, kAny},
                                  Mode(10),          Percent(11, 50),   Percent(12, 0),   Flag(13)};

// Distortions.
constexpr ValueSpec kTwirl[] = {{3, 90, -360, 360}, {4, 100, 1, 100}, {5, 100, 1, 100}, Flag(7, 1)};
constexpr ValueSpec kSine[] = {{3, 100, 0, 800},    {4, 100, 0, 800},    {5, 3, 0, 33}, {6, 3, 0, 33},
                               {7, 0, -3600, 3600}, {8, 0, -3600, 3600}, Flag(9)};
// The lower limits protect divisions in Kaleidoscope, which computes 100 / v[4] and a full turn /
// v[5]; the default of 6 gives segments of 60 degrees. Value 6 is cast straight to kit::EdgeMode,
// so its range must match the modes that enum has.
constexpr ValueSpec kKaleidoscope[] = {{3, 0, 0, 800}, {4, 100, 1, 800}, {5, 6, 2, 360}, {6, 1, 0, 3}};
constexpr ValueSpec kScratch[] = {Seed(), {4, 20, 0, kCount}, {5, 100, 0, 400}, {6, 0, 0, 360}, Flag(7), Flag(9)};
constexpr ValueSpec kWaves[] = {{3, 200, 20, 1000}, {4, 50, 0, 500}, {5, 0, 0, 2}, {6, 0, 0, 360}};
// With the defaults, a 400 x 300 picture is cut into 4 strips of 100 pixels, and the second and
// fourth move by 10 % of 300, which is 30 pixels.
constexpr ValueSpec kDivider[] = {{3, 4, 1, kSize}, Percent(4, 10)};
// Carpet takes coordinates modulo twice these sides, so they must not be 0. With side 64 the
// period is 128: column 100 folds to 2 * 64 - 1 - 100 = 27.
constexpr ValueSpec kCarpet[] = {{3, 64, 2, kSize}, {4, 64, 2, kSize}};
// Value 4 is in tenths of a pixel, so 200 means blocks of 20 pixels. Zero is allowed because Glass
// raises the side to at least 1 pixel.
constexpr ValueSpec kGlass[] = {Seed(), {4, 200, 0, 1000}, {5, 10, 0, 25}};
// Voxel divides by this value, so the lower limit must stay above 0.
constexpr ValueSpec kVoxel[] = {{3, 8, 4, 104}};
// Zoom divides 100 by value 3, hence the minimum of 1. An offset of 1000 puts the fixed point on
// the right or bottom border: W / 2 + 1000 W / 2000 = W.
constexpr ValueSpec kZoom[] = {{3, 100, 1, 1001}, {4, 0, -1000, 1000}, {5, 0, -1000, 1000}, Flag(7, 1)};
// Rotate divides 100 by value 4, so 0 must stay out of range.
constexpr ValueSpec kRotate[] = {{3, 0, -360, 360}, {4, 100, 1, 1001}};
constexpr ValueSpec kTilt[] = {{3, 0, -1000, 1000}, {4, 0, -1000, 1000}};
constexpr ValueSpec kSeamless[] = {{3, 32, 0, 300}};

using K = EffectKind;

// Keep the rows in ascending number, as the header promises for Effects(); gaps are fine. Each
// values span refers to one of the arrays above, which have static storage and so outlive any
// caller. The numbers in those arrays index EffectValues without a check, so they must stay within
// 0..23.
constexpr EffectEntry kEffects[] = {
    {1, "Lines", K::Generator, kLines, Lines},
    {2, "Circles", K::Generator, kCircles, Circles},
    {3, "Rectangles", K::Generator, kRectangles, Rectangles},
    {4, "Splines", K::Generator, kSplines, Splines},
    {5, "Plasma", K::Generator, kPlasma, Plasma},
    {6, "Twirl", K::Distortion, kTwirl, Twirl},
    {11, "Generate Perlin Noise", K::Generator, kPerlin, PerlinNoise},
    {13, "Sine Distortion", K::Distortion, kSine, SineDistortion},
    {16, "Waves", K::Distortion, kWaves, Waves},
    {17, "Divider", K::Distortion, kDivider, Divider},
    {18, "Carpet", K::Distortion, kCarpet, Carpet},
    {19, "Edge", K::Filter, kEdge, Edge},
    {20, "Blobs", K::Generator, kBlobs, Blobs},
    {21, "Generate Noise", K::Generator, kGenerateNoise, GenerateNoise},
    {22, "Voxel", K::Distortion, kVoxel, Voxel},
    {23, "Emboss2", K::Filter, kEmboss2, Emboss2},
    {24, "Sine Plasma", K::Generator, kSinePlasma, SinePlasma},
    {25, "Maximum", K::Filter, kRank, MaximumFilter},
    {26, "Minimum", K::Filter, kRank, MinimumFilter},
    {27, "Bump", K::Filter, kBump, Bump},
    {28, "Colorize", K::Filter, kColorize, Colorize},
    {32, "Adjust HSV", K::Filter, kAdjustHsv, AdjustHsv},
    {37, "Worms", K::Generator, kWorms, Worms},
    {39, "Glass", K::Distortion, kGlass, Glass},
    {42, "Pattern", K::Generator, kPattern, Pattern},
    {43, "Points", K::Generator, kPoints, Points},
    {49, "Kaleidoscope", K::Distortion, kKaleidoscope, Kaleidoscope},
    {50, "Zoom", K::Distortion, kZoom, Zoom},
    {51, "Rotate", K::Distortion, kRotate, Rotate},
    {52, "Seamless", K::Distortion, kSeamless, Seamless},
    {54, "Tilt", K::Distortion, kTilt, Tilt},
    {55, "Fractal Plasma", K::Generator, kFractalPlasma, FractalPlasma},
    {56, "Scratch", K::Distortion, kScratch, Scratch},
    {58, "Trees", K::Generator, kTrees, Trees},
    {59, "Fibers", K::Generator, kFibers, Fibers},
};

}  // namespace

// The span views static storage, so callers may keep it, and pointers into it, for the whole run.
std::span<const EffectEntry> Effects() { return kEffects; }

// Null for a number in a gap, such as 7, so callers must test the result.
const EffectEntry* FindEffect(int number) { return kit::FindEntry(kEffects, number, &EffectEntry::number); }

// The common values are searched first, then the effect's own. The pointer refers to the static
// tables and needs no freeing.
const ValueSpec* FindValue(const EffectEntry& effect, int number) {
    if (const ValueSpec* common = kit::FindEntry(kCommon, number, &ValueSpec::number)) return common;
    return kit::FindEntry(effect.values, number, &ValueSpec::number);
}

// Starts from an all-zero array, then writes the listed fallbacks. For Circles this gives v[0] =
// 1, v[1] = 100 and v[4] = 50, while the unlisted v[6] stays 0.
EffectValues DefaultValues(const EffectEntry& effect) {
    EffectValues v{};
    for (const ValueSpec& s : kCommon) v[static_cast<std::size_t>(s.number)] = s.fallback;
    // Runs after the common values, so an own entry numbered 0..2 would override them here
    // although FindValue would still report the common one. Own numbers must start at 3 to keep
    // the two in agreement.
    for (const ValueSpec& s : effect.values) v[static_cast<std::size_t>(s.number)] = s.fallback;
    return v;
}

// Works on a copy and leaves the caller's array alone. For Kaleidoscope, a value 4 of 0 becomes 1
// and 900 becomes 800; numbers not listed pass through as they came.
EffectValues HeldToRanges(const EffectEntry& effect, const EffectValues& values) {
    EffectValues v = values;
    // std::clamp requires lo <= hi, so each row of the tables must keep that order.
    auto hold = [&v](const ValueSpec& s) {
        int& x = v[static_cast<std::size_t>(s.number)];
        x = std::clamp(x, s.lo, s.hi);
    };
    for (const ValueSpec& s : kCommon) hold(s);
    for (const ValueSpec& s : effect.values) hold(s);
    return v;
}

}  // namespace orv::script
