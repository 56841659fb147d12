// The script filter: a fresh interpreter with exactly four libraries for each call, and its
// errors in the message box (on Windows these run under Xvfb, tests/win32).
#include <gtest/gtest.h>

#include <string>

#include "support/message_capture.h"
#include "util/lua_filter.h"

namespace orv {
namespace {

// What running the chunk shows to the user.
std::string Shown(const char* chunk) {
    test::MessageCapture shown;
    RunLuaChunk(chunk, kLuaFilterChunkName);
    return shown.Finish();
}

TEST(LuaFilter, TheFixedChunkRunsSilentlyEveryTime) {
    for (int call = 0; call < 2; ++call) {
        test::MessageCapture shown;
        LuaFilter();
        EXPECT_EQ(shown.Finish(), "") << "call " << call;
    }
}

TEST(LuaFilter, OnlyTheBaseTableStringAndMathLibrariesAreOpen) {
    EXPECT_EQ(Shown("assert(type(coroutine) == 'table' and type(table.insert) == 'function' and\n"
                    "       type(string.format) == 'function' and type(math.floor) == 'function')\n"
                    "assert(('x'):rep(2) == 'xx', 'strings have their methods')"),
              "");
    for (const char* absent : {"io", "os", "package", "debug", "require", "module"})
        EXPECT_EQ(Shown(("assert(" + std::string(absent) + " == nil, '" + absent + " is open')").c_str()), "")
            << absent;
}

TEST(LuaFilter, NoGlobalSurvivesACall) {
    const char* chunk = "assert(survivor == nil, 'a global survived'); survivor = 1; string.extra = 1";
    EXPECT_EQ(Shown(chunk), "");
    EXPECT_EQ(Shown(chunk), "");
    EXPECT_EQ(Shown("assert(string.extra == nil, 'a library change survived')"), "");
}

TEST(LuaFilter, ErrorsAreShownUnderTheChunkName) {
    EXPECT_EQ(Shown("error('boom')"), "Lua Script Error: [string \"line\"]:1: boom\n");
    const std::string syntax = Shown("a = = 1");
    EXPECT_EQ(syntax.rfind("Lua Script Error: [string \"line\"]:1: ", 0), 0u) << syntax;
    EXPECT_EQ(Shown("error({})"), "Lua Script Error: (error object is not a string)\n");
    EXPECT_EQ(Shown("a = 1\0error('after the zero')"), "") << "the chunk ends at its first zero";
}

}  // namespace
}  // namespace orv
