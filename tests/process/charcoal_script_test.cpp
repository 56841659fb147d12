/*
 * Checks how the charcoal script path is chosen: the installed script at first, then whatever the
 * setter last accepted, an empty string for no script, and the installed one again after a null.
 */
#include <string>

#include "process/charcoal_script.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

using CharcoalScript = EngineTest;

TEST_F(CharcoalScript, ThePathIsTheInstalledScriptAnotherFileOrNone) {
    auto path = [this] { return CharcoalScriptPath(state().effectScripts); };
    const std::string installed = path();
#if defined(_WIN32)
    const std::string tail = "c:\\temp\\charcoal_filter.isf";  // the fixed path of the Windows library
#else
    const std::string tail = "share/orvcore/scripts/charcoal_filter.isf";
#endif
    // Stops the test here if the path is shorter than the tail; the unsigned subtraction below
    // would wrap and substr would throw.
    ASSERT_GE(installed.size(), tail.size());
    EXPECT_EQ(installed.substr(installed.size() - tail.size()), tail);
    ORV_SetCharcoalScriptPath("/somewhere/else.isf");
    EXPECT_EQ(path(), "/somewhere/else.isf");
    ORV_SetCharcoalScriptPath(std::string(kMaxScriptPathBytes + 1, 'x').c_str());
    EXPECT_EQ(path(), "/somewhere/else.isf") << "a path too long changes nothing";
    ORV_SetCharcoalScriptPath("");
    EXPECT_EQ(path(), "") << "no script";
    ORV_SetCharcoalScriptPath(nullptr);
    EXPECT_EQ(path(), installed);
}

}  // namespace
}  // namespace orv::test
