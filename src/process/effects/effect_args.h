// The 21 values of an effect call, and what the effects read of them.
//
// The host sends its slider values in tenths: each P is value x 0.1, computed in double
// precision and stored as a single-precision float. Every integer parameter an effect
// computes from a P is a Trunc of the (double-precision) product or sum.
#pragma once

#include <array>
#include <climits>
#include <cstdint>

namespace orv {

// The call's arguments as the host passes them, in order (1, 14..17 are not read).
struct HostEffectValues {
    const char* EffectName = nullptr;  // argument 2
    std::int32_t N3 = 0;
    std::array<std::int32_t, 6> P{};  // arguments 4..9, in tenths
    std::int32_t N10 = 0, N11 = 0, F12 = 0, F13 = 0;
    std::int32_t R = 0, G = 0, B = 0;  // arguments 18..20
    const char* ScriptPath = nullptr;  // argument 21
};

struct EffectArgs {
    int N3 = 0;
    std::array<float, 6> P{};
    int N10 = 0, N11 = 0;
    std::uint8_t F12 = 0, F13 = 0;  // low bytes only
    int R = 0, G = 0, B = 0;
    std::uint32_t Colour = 0;  // R | G << 8 | B << 16 of the low bytes; top byte 0
    const char* ScriptPath = nullptr;
    int W = 0, H = 0;
    int CountScaleSmall = 1, CountScaleLarge = 1;

    // P1..P6 as the effect tables number them, widened to double for the arithmetic.
    double P1() const { return P[0]; }
    double P2() const { return P[1]; }
    double P3() const { return P[2]; }
    double P4() const { return P[3]; }
    double P5() const { return P[4]; }
    double P6() const { return P[5]; }
};

EffectArgs ConvertArguments(const HostEffectValues& v, int imageWidth, int imageHeight);

// A value converted to int by dropping its fraction, held to the int range (a NaN gives 0),
// so that no host value can overflow the conversion.
constexpr int Trunc(double x) {
    if (!(x == x)) return 0;
    if (x >= 2147483647.0) return INT_MAX;
    if (x <= -2147483648.0) return INT_MIN;
    return static_cast<int>(x);
}

// A single-precision constant of the effect tables, widened for the double arithmetic.
constexpr double Single(float constant) { return constant; }

// A value "stored as a single-precision float" before it is passed on as a double.
constexpr double AsSingle(double x) { return static_cast<double>(static_cast<float>(x)); }

// The double next above 2.55, the factor of "Threshold": 100 x it is just above 255.
inline constexpr double kThresholdFactor = 2.5500000000000003;

}  // namespace orv
