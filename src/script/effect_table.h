// The numbered effects of the runner, one table: each effect's number, name, kind, its
// values with their defaults and ranges, and the function that runs it.
//
// An effect has 24 integer values, numbered 0..23. Values 0..2 are common to all: 0 enabled
// (1; 0 skips the effect), 1 opacity in percent (100; the result is mixed with the picture
// it started from), 2 reserved. An effect's own values start at 3. A value the effect's entry
// does not list is not read. Before a run every listed value is held to its range, so no
// value can take an effect outside what it was built for.
//
// Effects work on 4-byte pixels in the order B, G, R, A. Colour values arrive as R, G, B (three
// consecutive numbers) and are swapped here, so a generator draws exactly the host's colour.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "kit/image_view.h"

namespace orv::script {

inline constexpr int kValueCount = 24;
using EffectValues = std::array<int, kValueCount>;

enum class EffectKind {
    Filter,      // changes colours, keeps alpha
    Generator,   // draws over (or replaces) the picture
    Distortion,  // moves pixels, all four bytes alike
};

struct ValueSpec {
    int number = 0;
    int fallback = 0;  // the default
    int lo = 0, hi = 0;
};

// Runs the effect on a 4-byte B, G, R, A picture in place with values already held to their
// ranges. False only for a picture it cannot work on.
using EffectFn = bool (*)(const kit::ImageView& picture, const EffectValues& values);

struct EffectEntry {
    int number = 0;
    std::string_view name;
    EffectKind kind = EffectKind::Filter;
    std::span<const ValueSpec> values;  // the effect's own values, from 3
    EffectFn run = nullptr;
};

inline constexpr int kEnabledValue = 0;
inline constexpr int kOpacityValue = 1;

// Every effect, in order of number.
std::span<const EffectEntry> Effects();
// The effect of that number, or null.
const EffectEntry* FindEffect(int number);
// The values an effect starts with: the common ones and its own defaults, others 0.
EffectValues DefaultValues(const EffectEntry& effect);
// The values with each one the effect reads held to its range.
EffectValues HeldToRanges(const EffectEntry& effect, const EffectValues& values);
// The default and range of one of an effect's values (common ones included), or null when it
// is not read.
const ValueSpec* FindValue(const EffectEntry& effect, int number);

}  // namespace orv::script
