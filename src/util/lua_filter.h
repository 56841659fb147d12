// The script filter: a Lua chunk run in a fresh interpreter.
#pragma once

namespace orv {

inline constexpr char kLuaFilterChunk[] = "a = 1+1";
inline constexpr char kLuaFilterChunkName[] = "line";
inline constexpr char kLuaErrorTitle[] = "Lua Script Error";

// Runs chunk (named chunkName) in a new state that has only the base (with coroutines),
// table, string and math libraries, then closes the state. A load or run error is shown
// through the message box with the title "Lua Script Error". Null texts run nothing.
void RunLuaChunk(const char* chunk, const char* chunkName) noexcept;

// The exported filter: the fixed chunk "a = 1+1", named "line".
void LuaFilter() noexcept;

}  // namespace orv
