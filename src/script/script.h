// A script: the picture size, the background colour and the list of numbered effects with
// their values. What the runner builds with AddEffect and what a script file holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "script/effect_table.h"

namespace orv::script {

inline constexpr int kMaxEffects = 64;
inline constexpr int kMaxScriptSide = 10000;
inline constexpr std::size_t kHeaderBytes = 100;
inline constexpr std::size_t kNameBytes = 72;  // header bytes 28..99

// The first 100 bytes of a script file, as they stand in it.
using ScriptHeader = std::array<std::uint8_t, kHeaderBytes>;

struct ScriptEffect {
    int number = 0;
    EffectValues values{};
};

struct Script {
    int width = 1, height = 1;                 // the picture the script draws, 1..10000 each
    std::array<std::uint8_t, 4> background{};  // B, G, R, A: the canvas before the first effect
    std::string name;                          // UTF-8, up to 72 bytes
    std::vector<ScriptEffect> effects;         // 1..64 in a file
};

}  // namespace orv::script
