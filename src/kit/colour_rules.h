// The per-channel colour rules that the blend kinds (layers/blend_arith.h) and the brush mix
// modes (paint/mix_modes.h) share: X from the source value s and the backdrop value b below
// it (the destination, for a mix mode), one 16-bit channel held in 32 bits. Pure functions,
// written once, forced inline and free of branches the compiler cannot turn into selects, so
// that the loops built on them vectorise; every one is exact for s, b in 0..0xFFFF.
#pragma once

#include <cstdint>

#define ORV_RULE_FN [[gnu::always_inline]] constexpr

namespace orv::kit::rules {

using u32 = std::uint32_t;

inline constexpr u32 kFull = 0xFFFF;
inline constexpr u32 kHalf = 0x7FFF;

ORV_RULE_FN u32 Min(u32 a, u32 b) { return a < b ? a : b; }
ORV_RULE_FN u32 Max(u32 a, u32 b) { return a > b ? a : b; }

ORV_RULE_FN float Single(u32 v) { return static_cast<float>(static_cast<std::int32_t>(v)); }

// The integer quotient n / d held to 0xFFFF, for n < 2^32 and 0 <= d < 2^16; nf is n as a
// float (formed by the caller from 16-bit factors). A single-precision quotient is within 1
// of the true one wherever it is below 65537 (relative error under 2^-23), so one step of
// integer remainder correction makes it exact; vectors divide eight lanes at once this way.
// A zero divisor, whose result every caller replaces, is made 1 so no lane needs a branch.
ORV_RULE_FN u32 ClampedQuotient(u32 n, float nf, u32 d) {
    const u32 divisor = d | static_cast<u32>(d == 0);
    const float qf = nf / Single(divisor);
    const u32 q0 = static_cast<u32>(static_cast<std::int32_t>(qf < 65536.0f ? qf : 65536.0f));
    const u32 r = n - q0 * divisor;  // the remainder, negative (as int32) when q0 is one too big
    const u32 q = static_cast<std::int32_t>(r) < 0 ? q0 - 1 : (r >= divisor ? q0 + 1 : q0);
    return Min(q, kFull);
}

// multiply: (s * b) >> 16
ORV_RULE_FN u32 Multiply(u32 s, u32 b) { return (s * b) >> 16; }
// screen: 0xFFFF - (((0xFFFF - s) * (0xFFFF - b)) >> 16)
ORV_RULE_FN u32 Screen(u32 s, u32 b) { return kFull - (((kFull - s) * (kFull - b)) >> 16); }
// darken: min(s, b)
ORV_RULE_FN u32 Darken(u32 s, u32 b) { return Min(s, b); }
// lighten: max(s, b)
ORV_RULE_FN u32 Lighten(u32 s, u32 b) { return Max(s, b); }
// difference: |s - b|
ORV_RULE_FN u32 Difference(u32 s, u32 b) { return b > s ? b - s : s - b; }
// negation: 0xFFFF - |0xFFFF - s - b|
ORV_RULE_FN u32 Negation(u32 s, u32 b) {
    const u32 sum = s + b;
    return sum > kFull ? kFull - (sum - kFull) : kFull - (kFull - sum);
}
// exclusion: s + b - ((s * b) >> 15)
ORV_RULE_FN u32 Exclusion(u32 s, u32 b) { return s + b - ((s * b) >> 15); }
// overlay (test on b) and hard light (test on s): test < 0x7FFF: (s * b) >> 15,
// else 0xFFFF - (((0xFFFF - s) * (0xFFFF - b)) >> 15)
ORV_RULE_FN u32 OverlayOf(u32 test, u32 s, u32 b) {
    return test < kHalf ? (s * b) >> 15 : kFull - (((kFull - s) * (kFull - b)) >> 15);
}
ORV_RULE_FN u32 Overlay(u32 s, u32 b) { return OverlayOf(b, s, b); }
ORV_RULE_FN u32 HardLight(u32 s, u32 b) { return OverlayOf(s, s, b); }
// soft light: m = multiply, n = screen, (((n - m) * b) + m) >> 16. m is added before the
// final shift, not after: over 0x8000 the result is 0x4000 for every s.
ORV_RULE_FN u32 SoftLight(u32 s, u32 b) {
    const u32 m = Multiply(s, b);
    const u32 n = Screen(s, b);
    return (((n - m) * b) + m) >> 16;
}
// dodge: s = 0xFFFF: 0xFFFF; else min(0xFFFF, (b * 65536) / (0xFFFF - s))
ORV_RULE_FN u32 Dodge(u32 s, u32 b) {
    const u32 q = ClampedQuotient(b << 16, Single(b) * 65536.0f, kFull - s);
    return s == kFull ? kFull : q;
}
// burn: s = 0: 0; else max(0, 0xFFFF - ((0xFFFF - b) * 65536) / s). The quotient is taken
// whole, then subtracted; anything from 0xFFFF up gives 0.
ORV_RULE_FN u32 Burn(u32 s, u32 b) {
    const u32 q = kFull - ClampedQuotient((kFull - b) << 16, Single(kFull - b) * 65536.0f, s);
    return s == 0 ? 0 : q;
}
// reflect: s = 0xFFFF: 0xFFFF; else min(0xFFFF, (b * b) / (0xFFFF - s))
ORV_RULE_FN u32 Reflect(u32 s, u32 b) {
    const u32 q = ClampedQuotient(b * b, Single(b) * Single(b), kFull - s);
    return s == kFull ? kFull : q;
}
// glow: b = 0xFFFF: 0xFFFF; else min(0xFFFF, (s * s) / (0xFFFF - b))
ORV_RULE_FN u32 Glow(u32 s, u32 b) {
    const u32 q = ClampedQuotient(s * s, Single(s) * Single(s), kFull - b);
    return b == kFull ? kFull : q;
}
// add: min(s + b, 0xFFFF)
ORV_RULE_FN u32 Add(u32 s, u32 b) { return Min(s + b, kFull); }
// subtract: max(s + b - 0xFFFF, 0)
ORV_RULE_FN u32 Subtract(u32 s, u32 b) { return s + b > kFull ? s + b - kFull : 0; }

}  // namespace orv::kit::rules

#undef ORV_RULE_FN
