#include "util/lua_filter.h"

#include <lua.hpp>

#include <cstring>

#include "os/message_box.h"

namespace orv {

namespace {

constexpr std::size_t kChunkBufferSize = 256;

// Opens the libraries in a protected call, as each one may raise a memory error. Holds
// nothing that needs a destructor: a Lua error leaves it by a long jump.
int OpenLibraries(lua_State* L) {
    static constexpr struct {
        const char* name;
        lua_CFunction open;
    } kLibraries[] = {{"", luaopen_base},
                      {LUA_TABLIBNAME, luaopen_table},
                      {LUA_STRLIBNAME, luaopen_string},
                      {LUA_MATHLIBNAME, luaopen_math}};
    for (const auto& library : kLibraries) {
        lua_pushcfunction(L, library.open);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
    return 0;
}

void ShowError(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    os::ShowMessageBox(nullptr, message != nullptr ? message : "(error object is not a string)", kLuaErrorTitle);
    lua_pop(L, 1);
}

}  // namespace

void RunLuaChunk(const char* chunk, const char* chunkName) noexcept {
    if (chunk == nullptr || chunkName == nullptr) return;
    lua_State* L = luaL_newstate();
    if (L == nullptr) return;  // no memory for a state: nothing runs
    if (lua_cpcall(L, OpenLibraries, nullptr) != 0) {
        ShowError(L);
    } else if (luaL_loadbuffer(L, chunk, std::strlen(chunk), chunkName) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        ShowError(L);
    }
    lua_close(L);
}

void LuaFilter() noexcept {
    // The chunk in a zero-filled buffer, its length taken up to the first zero.
    char buffer[kChunkBufferSize] = {};
    std::memcpy(buffer, kLuaFilterChunk, sizeof kLuaFilterChunk);
    RunLuaChunk(buffer, kLuaFilterChunkName);
}

}  // namespace orv
