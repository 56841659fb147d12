// The charcoal effect's script file: the platform's installed one unless the host chose
// another, or none.
#pragma once

#include <string>

#include "process/effect_script_state.h"

namespace orv {

// The longest path a host may set (bytes, without the terminating zero).
inline constexpr std::size_t kMaxScriptPathBytes = 4095;

// Null: back to the installed script. "": no script (the charcoal effect then changes
// nothing). A longer path than kMaxScriptPathBytes: ignored, the setting stays.
void SetCharcoalScriptPath(EffectScriptSettings& settings, const char* path);

// The path the charcoal effect loads; empty when there is none.
std::string CharcoalScriptPath(const EffectScriptSettings& settings);

}  // namespace orv
