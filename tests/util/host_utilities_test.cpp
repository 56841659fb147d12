// Host utilities: megabyte figures without truncation, the system directory, renaming.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>

#include "os/file_rename.h"
#include "support/scratch_dir.h"
#include "util/host_utilities.h"

namespace orv {
namespace {

// The cases sit where a figure could round, wrap or overflow: 1572863 bytes is one byte short of
// 1.5 MB and gives 1, and 2^31 bytes gives 2048, where a signed 32-bit byte count would already be
// negative.
TEST(HostUtilities, MemoryFiguresAreWholeMegabytesAndNeverWrap) {
    struct Case {
        std::uint64_t bytes;
        std::int32_t megabytes;
    };
    const Case cases[] = {
        {0, 0},
        {(1u << 20) - 1, 0},
        {1572863, 1},
        {std::uint64_t{1} << 31, 2048},
        {std::uint64_t{5} << 40, 5 << 20},  // 5 TB, beyond 2047 MB
        {std::uint64_t{INT32_MAX} << 20, INT32_MAX},
        {std::uint64_t{1} << 51, INT32_MAX},  // 2^31 MB: held at the largest int
        {UINT64_MAX, INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(WholeMegabytes(c.bytes), c.megabytes) << c.bytes;
}

// Both ways of renaming: the one the engine uses and its fallback alone.
class Rename : public testing::TestWithParam<bool (*)(const char*, const char*)> {
  protected:
    // Takes strings so that the tests can pass ScratchDir paths straight in. A null pointer cannot
    // go through here, so the null cases call GetParam() themselves.
    bool Run(const std::string& from, const std::string& to) { return GetParam()(from.c_str(), to.c_str()); }
    test::ScratchDir dir_;
};

TEST_P(Rename, MovesAFileToAFreeName) {
    const std::string from = dir_.Write("old.txt", "old"), to = dir_.Path("new.txt");
    EXPECT_TRUE(Run(from, to));
    EXPECT_FALSE(std::filesystem::exists(from));
    EXPECT_EQ(test::ReadText(to), "old");
}

// A refusal must leave both files as they were, so their contents are read back and not just the
// return value. A missing source must not leave an empty target behind either.
TEST_P(Rename, NeverReplacesAFileAndFailsForAMissingOne) {
    const std::string from = dir_.Write("old.txt", "old"), to = dir_.Write("new.txt", "new");
    EXPECT_FALSE(Run(from, to));
    EXPECT_EQ(test::ReadText(from), "old");
    EXPECT_EQ(test::ReadText(to), "new");
    EXPECT_FALSE(Run(dir_.Path("missing.txt"), dir_.Path("other.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir_.Path("other.txt")));
    EXPECT_FALSE(GetParam()(nullptr, to.c_str()));
    EXPECT_FALSE(GetParam()(from.c_str(), nullptr));
}

// The lambda names the instances by position, so index 0 must stay RenameWithoutReplacing; a third
// function would also be called ByLink and clash.
INSTANTIATE_TEST_SUITE_P(Ways, Rename, testing::Values(&os::RenameWithoutReplacing, &os::RenameByLink),
                         [](const auto& param) { return param.index == 0 ? "WithoutReplacing" : "ByLink"; });

TEST(HostUtilities, RenameFileAnswersOneOrZero) {
    test::ScratchDir dir;
    const std::string from = dir.Write("a", "a");
    EXPECT_EQ(RenameFile(from.c_str(), dir.Path("b").c_str()), 1);
    EXPECT_EQ(RenameFile(dir.Path("b").c_str(), dir.Path("b").c_str()), 0) << "its own name is taken";
    EXPECT_EQ(RenameFile(nullptr, nullptr), 0);
}

}  // namespace
}  // namespace orv
