// The runner's numbered effects: the filters and generators run once on the layer (ScriptForm)
// and the distortions run on the alpha and then on the colour (ScriptTwoPass). Each handler
// lists the values it sets in the order it sets them.
//
// Arithmetic: every value built from a P is a Trunc of the product or sum, in double
// precision. The constants 2.55, 3.6, 7.2, 1.8, 2.5, 0.64, 0.01 and 360 are double; the others
// are single-precision constants (Single), and "/ 3" is a product with the single 0.33333334.
// Colour values are the host's integers 18..20 as they came; flags the low bytes F12, F13.
#include <algorithm>
#include <initializer_list>

#include "process/effects/families.h"

namespace orv::effects {

namespace {

// The single lies slightly above one third, so multiples of 3 survive truncation: 3 gives 1 and 99
// gives 33.
constexpr double kThird = Single(0.33333334f);
// Every generator's mode value: paint over the present pixels.
constexpr int kPaintOver = 12;

// Packs the pairs in list order; a pair's position says nothing about its number, and count tells
// how many places are filled. A list must fit the 24 places of ScriptCall; the longest here, in
// LinesCall and RectanglesCall, have 13.
ScriptCall Call(int effect, std::initializer_list<ScriptCall::Value> values) {
    ScriptCall call;
    call.effect = effect;
    for (const ScriptCall::Value& v : values) call.values[static_cast<std::size_t>(call.count++)] = v;
    return call;
}

// P1 is multiplied by a scale carried in the arguments, so the same P1 can give different values
// when that scale differs. Only PointsCall uses Large.
int Small(const EffectArgs& a) { return Trunc(a.CountScaleSmall * a.P1()); }
int Large(const EffectArgs& a) { return Trunc(a.CountScaleLarge * a.P1()); }

}  // namespace

// Filters.

ScriptCall ColorizeCall(const EffectArgs& a) {
    // In doubles, 100 x 2.55 falls a hair below 255, so P = 100 truncates to 254; 50 gives 127.
    // Rounding instead of truncating would change the values sent.
    return Call(28, {{3, Trunc(a.P1() * 2.55)}, {4, Trunc(a.P2() * 2.55)}, {5, Trunc(a.P3() * 2.55)}});
}

ScriptCall AdjustHsvCall(const EffectArgs& a) {
    // P1 = 100 gives 360, and the other two run to 200, with 50 giving 100.
    return Call(32, {{3, Trunc(a.P1() * 3.6)}, {4, Trunc(a.P2() * 2)}, {5, Trunc(a.P3() * 2)}});
}

ScriptCall EdgeCall(const EffectArgs& a) {
    return Call(19, {{3, Trunc(a.P1() * 2.55)}, {4, Trunc(a.P2())}, {5, Trunc(a.P3())}});
}

// "Texturize Bump" builds its shading from this call too, so a change here alters both effects.
// The offsets are added before truncation: P2 from 0 to 100 gives 1 to 51, and P3 gives -25 to 25
// with 0 at the middle, P3 = 50.
ScriptCall BumpCall(const EffectArgs& a) {
    return Call(27,
                {{3, Trunc(a.P1() * 2.55 + 1.0)},
                 {4, Trunc(a.P2() * Single(0.5f) + 1)},
                 {5, Trunc(a.P3() * Single(0.5f) - 25)}});
}

ScriptCall Emboss2Call(const EffectArgs& a) {
    // The numbers skip 6: P4 goes to value 7, unscaled.
    return Call(
        23, {{3, Trunc(a.P1() * 2.55 + 1.0)}, {4, Trunc(a.P2() * 3.6)}, {5, Trunc(a.P3() * 1.8)}, {7, Trunc(a.P4())}});
}

// Adding 1 keeps the value at 1 or more for any P1 from 0 up: 3 gives 1.75 and so 1, and 100 gives
// 26.
ScriptCall MaximumCall(const EffectArgs& a) { return Call(25, {{3, Trunc(a.P1() * Single(0.25f) + 1)}}); }
ScriptCall MinimumCall(const EffectArgs& a) { return Call(26, {{3, Trunc(a.P1() * Single(0.25f) + 1)}}); }

// Generators: the mode value first, then the rest.

ScriptCall LinesCall(const EffectArgs& a) {
    // Value numbers belong to one effect and cannot be carried over to another: the mode is number
    // 14 here but 12 for "Points", where 14 holds P3. The colour's three numbers shift between
    // effects in the same way.
    return Call(1,
                {{14, kPaintOver},
                 {3, a.N3},
                 {4, Small(a)},
                 {5, Trunc(a.P2() * 10)},
                 {18, Trunc(a.P3())},
                 {6, Trunc(a.P4() * 0.01 * 360)},
                 {7, Trunc(a.P5() * Single(0.25f))},
                 {17, Trunc(a.P6())},
                 {15, a.F12},
                 {16, a.F13},
                 {8, a.R},
                 {9, a.G},
                 {10, a.B}});
}

ScriptCall PointsCall(const EffectArgs& a) {
    // Takes Large where the other generators with a scaled count take Small.
    return Call(43,
                {{12, kPaintOver},
                 {3, a.N3},
                 {4, Large(a)},
                 {5, Trunc(a.P2() * Single(0.25f))},
                 {14, Trunc(a.P3())},
                 {13, a.F12},
                 {6, a.R},
                 {7, a.G},
                 {8, a.B}});
}

ScriptCall CirclesCall(const EffectArgs& a) {
    // Close to LinesCall but without number 6, so the later P values move up by one: value 7 comes
    // from P4 and value 17 from P5.
    return Call(2,
                {{14, kPaintOver},
                 {3, a.N3},
                 {4, Small(a)},
                 {5, Trunc(a.P2() * 10)},
                 {18, Trunc(a.P3())},
                 {7, Trunc(a.P4() * Single(0.25f))},
                 {17, Trunc(a.P5())},
                 {15, a.F12},
                 {16, a.F13},
                 {8, a.R},
                 {9, a.G},
                 {10, a.B}});
}

ScriptCall RectanglesCall(const EffectArgs& a) {
    // Uses two lengths scaled by 10, P2 and P3, which pushes the rest to P4, P5 and P6.
    return Call(3,
                {{14, kPaintOver},
                 {3, a.N3},
                 {4, Small(a)},
                 {5, Trunc(a.P2() * 10)},
                 {6, Trunc(a.P3() * 10)},
                 {18, Trunc(a.P4())},
                 {7, Trunc(a.P5() * Single(0.25f))},
                 {17, Trunc(a.P6())},
                 {15, a.F12},
                 {16, a.F13},
                 {8, a.R},
                 {9, a.G},
                 {10, a.B}});
}

ScriptCall SplinesCall(const EffectArgs& a) {
    // The mode sits at 15 and the colour at 9 to 11, one higher than in "Lines". P2 = 50 gives 32
    // and 100 gives 64. Only the flag F12 is passed.
    return Call(4,
                {{15, kPaintOver},
                 {3, a.N3},
                 {4, Small(a)},
                 {5, Trunc(a.P2() * 0.64)},
                 {7, Trunc(a.P3() * 10)},
                 {18, Trunc(a.P4())},
                 {8, Trunc(a.P5() * Single(0.25f))},
                 {17, Trunc(a.P6())},
                 {16, a.F12},
                 {9, a.R},
                 {10, a.G},
                 {11, a.B}});
}

ScriptCall WormsCall(const EffectArgs& a) {
    // Number 16 holds P5 here, not a flag as in "Lines"; F12 stays at 15 and F13 is not passed.
    return Call(37,
                {{14, kPaintOver},
                 {3, a.N3},
                 {4, Small(a)},
                 {5, Trunc(a.P2() * 10)},
                 {6, Trunc(a.P3() * 10)},
                 {7, Trunc(a.P4() * Single(0.25f))},
                 {16, Trunc(a.P5())},
                 {15, a.F12},
                 {8, a.R},
                 {9, a.G},
                 {10, a.B}});
}

ScriptCall FibersCall(const EffectArgs& a) {
    // P1 is offset rather than scaled by Small, so 0 still gives 4 and 100 gives 104. No flag is
    // passed.
    return Call(59,
                {{16, kPaintOver},
                 {3, a.N3},
                 {4, Trunc(a.P1() + 4)},
                 {5, Trunc(a.P2() * 10)},
                 {6, Trunc(a.P3() * Single(0.25f))},
                 {12, Trunc(a.P4())},
                 {7, Trunc(a.P5() * Single(0.25f))},
                 {11, Trunc(a.P6())},
                 {8, a.R},
                 {9, a.G},
                 {10, a.B}});
}

ScriptCall TreesCall(const EffectArgs& a) {
    return Call(58,
                {{15, kPaintOver},
                 {3, a.N3},
                 {4, Small(a)},
                 {19, Trunc(a.P2())},
                 {5, Trunc(a.P3() * 10)},
                 {6, Trunc(a.P4() * Single(0.1f))},
                 {8, Trunc(a.P5() * Single(0.25f))},
                 {17, Trunc(a.P6())},
                 {16, a.F12},
                 {9, a.R},
                 {10, a.G},
                 {11, a.B}});
}

ScriptCall GenerateNoiseCall(const EffectArgs& a) {
    // The added 1 keeps values 4 and 5 at 1 or more: P values of 0 to 100 give 1 to 101.
    return Call(21,
                {{13, kPaintOver},
                 {3, a.N3},
                 {4, Trunc(a.P1() + 1)},
                 {5, Trunc(a.P2() + 1)},
                 {6, Trunc(a.P3())},
                 {14, a.F12},
                 {7, a.R},
                 {8, a.G},
                 {9, a.B}});
}

ScriptCall BlobsCall(const EffectArgs& a) {
    // Number 6 is not set, so the colour starts at 7 straight after the length.
    return Call(20,
                {{13, kPaintOver},
                 {3, a.N3},
                 {4, Small(a)},
                 {5, Trunc(a.P2() * 10)},
                 {14, a.F12},
                 {7, a.R},
                 {8, a.G},
                 {9, a.B}});
}

ScriptCall PlasmaCall(const EffectArgs& a) {
    return Call(5, {{11, kPaintOver}, {3, a.N3}, {4, Trunc(a.P1() * 5)}, {12, a.F12}, {5, a.R}, {6, a.G}, {7, a.B}});
}

ScriptCall SinePlasmaCall(const EffectArgs& a) {
    // Has neither N3 nor a flag: value 3, which takes N3 in most generators, comes from P1
    // instead. P3 = 100 gives 250.
    return Call(24,
                {{13, kPaintOver},
                 {3, Trunc(a.P1() * kThird)},
                 {4, Trunc(a.P2() * kThird)},
                 {5, Trunc(a.P3() * 2.5)},
                 {6, Trunc(a.P4() * 2.5)},
                 {7, a.R},
                 {8, a.G},
                 {9, a.B}});
}

ScriptCall FractalPlasmaCall(const EffectArgs& a) {
    // No P value is read, so only N3, F12 and the colour can alter the result.
    return Call(55, {{10, kPaintOver}, {3, a.N3}, {11, a.F12}, {4, a.R}, {5, a.G}, {6, a.B}});
}

ScriptCall GeneratePerlinNoiseCall(const EffectArgs& a) {
    return Call(11,
                {{12, kPaintOver},
                 {3, a.N3},
                 {4, Trunc(a.P1() + 1)},
                 {5, Trunc(a.P2() + 1)},
                 {13, a.F12},
                 {6, a.R},
                 {7, a.G},
                 {8, a.B}});
}

ScriptCall PatternCall(const EffectArgs& a) {
    // N10 goes in unscaled as value 6, and neither N3 nor the colour is passed.
    return Call(42,
                {{10, kPaintOver},
                 {3, Trunc(a.P1())},
                 {4, Trunc(a.P2())},
                 {12, Trunc(a.P3())},
                 {5, Trunc(a.P4() * Single(0.25f))},
                 {11, Trunc(a.P5())},
                 {6, a.N10},
                 {13, a.F12}});
}

// Distortions.

// A radius of at least 1 % either way: below it "Twirl" would turn nothing.
ScriptCall TwirlCall(const EffectArgs& a) {
    // The floor is applied before truncation, so 0.4 becomes 1 rather than 0.
    const double p2 = std::max(a.P2(), 1.0), p3 = std::max(a.P3(), 1.0);
    // P1 = 0 gives -360, 50 gives 0 and 100 gives 360, so the middle of the range is no turn.
    return Call(6, {{3, Trunc(a.P1() * 7.2 - 360)}, {4, Trunc(p2)}, {5, Trunc(p3)}, {7, a.F12}});
}

ScriptCall SineDistortionCall(const EffectArgs& a) {
    // The factor 8 takes 100 to 800, while the thirds take it to 33.
    return Call(13,
                {{3, Trunc(a.P1() * 8)},
                 {4, Trunc(a.P2() * 8)},
                 {5, Trunc(a.P3() * kThird)},
                 {6, Trunc(a.P4() * kThird)},
                 {7, Trunc(a.P5() * 8)},
                 {8, Trunc(a.P6() * 8)},
                 {9, a.F12}});
}

ScriptCall KaleidoscopeCall(const EffectArgs& a) {
    return Call(49, {{3, Trunc(a.P1() * 8)}, {4, Trunc(a.P2() * 8)}, {5, Trunc(a.P3() * kThird)}, {6, a.N10}});
}

ScriptCall ScratchCall(const EffectArgs& a) {
    // N3 comes from the arguments like the rest, so the same arguments describe the same call for
    // the alpha and for the colour. Number 8 is skipped: F13 goes to 9.
    return Call(
        56, {{3, a.N3}, {4, Trunc(a.P1())}, {5, Trunc(a.P2() * 4)}, {6, Trunc(a.P3() * 3.6)}, {7, a.F12}, {9, a.F13}});
}

ScriptCall WavesCall(const EffectArgs& a) {
    // F12 is value 5 but is listed, and so set, after value 6.
    return Call(16, {{3, Trunc(a.P1() * 10)}, {4, Trunc(a.P2() * 5)}, {6, Trunc(a.P3() * 3.6)}, {5, a.F12}});
}

ScriptCall DividerCall(const EffectArgs& a) { return Call(17, {{3, Trunc(a.P1())}, {4, Trunc(a.P2())}}); }

ScriptCall CarpetCall(const EffectArgs& a) { return Call(18, {{3, Trunc(a.P1() * 5)}, {4, Trunc(a.P2() * 5)}}); }

ScriptCall GlassCall(const EffectArgs& a) {
    // P2 gets no added 1 here, so anything from 0 to below 4 gives 0.
    return Call(39, {{3, a.N3}, {4, Trunc(a.P1() * 10)}, {5, Trunc(a.P2() * Single(0.25f))}});
}

// The offset keeps the value at 4 or more for a P1 from 0 up.
ScriptCall VoxelCall(const EffectArgs& a) { return Call(22, {{3, Trunc(a.P1() + 4)}}); }

ScriptCall ZoomCall(const EffectArgs& a) {
    // P1 from 0 to 100 gives 1 to 1001, never 0. P2 and P3 are centred: 0 gives -1000, 50 gives 0
    // and 100 gives 1000.
    return Call(
        50, {{3, Trunc(a.P1() * 10 + 1)}, {4, Trunc(a.P2() * 20 - 1000)}, {5, Trunc(a.P3() * 20 - 1000)}, {7, a.F12}});
}

ScriptCall RotateCall(const EffectArgs& a) {
    // The first value is centred as in "Twirl", the second runs from 1 to 1001 as in "Zoom".
    return Call(51, {{3, Trunc(a.P1() * 7.2 - 360)}, {4, Trunc(a.P2() * 10 + 1)}});
}

ScriptCall TiltCall(const EffectArgs& a) {
    // Both values are 0 at P = 50, and one step of P moves them by 20.
    return Call(54, {{3, Trunc(a.P1() * 20 - 1000)}, {4, Trunc(a.P2() * 20 - 1000)}});
}

ScriptCall SeamlessCall(const EffectArgs& a) { return Call(52, {{3, Trunc(a.P1() * 3)}}); }

}  // namespace orv::effects
