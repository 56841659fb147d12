/*
 * Checks reading and writing of script files, and what a run does with a file it loads. SampleFile
 * builds a valid file byte by byte, and the refusal tests spoil one thing at a time in a fresh
 * copy. The first tests work in memory through ParseScript and WriteScript. Those on the fixture
 * go through a temporary file and EffectRun, which wants Start before loading and InitBuffers
 * before ExecuteScript.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "script/effect_runner.h"
#include "script/script_file.h"

namespace orv::script {
namespace {

// Stores v lowest byte first whatever the machine's own byte order, so 100 becomes 64 00 00 00 in
// hex. It overwrites in place: b must already reach at + 4.
void Put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

// A valid file: 8 x 6, background B, G, R, A = 1, 2, 3, 255, named "grain", with effect 21
// (three values given) then effect 19 (none).
std::vector<std::uint8_t> SampleFile() {
    // The header takes 100 bytes. Starting from zeros leaves the flags at 12 clear and pads the
    // name field, bytes 28 to 99.
    std::vector<std::uint8_t> b(100, 0);
    std::memcpy(b.data(), "ISF1", 4);
    Put(b, 4, 1);
    Put(b, 8, 2);
    Put(b, 16, 8);
    Put(b, 20, 6);
    b[24] = 1, b[25] = 2, b[26] = 3, b[27] = 255;
    std::memcpy(b.data() + 28, "grain", 5);
    // Appends one record, whose start is the size before the resize. The first lands at 100 and
    // takes 8 + 3 x 4 = 20 bytes, the second lands at 120 and takes 8, so the file has 128 bytes.
    auto record = [&b](std::uint32_t number, std::vector<std::uint32_t> values) {
        const std::size_t at = b.size();
        b.resize(at + 8 + 4 * values.size());
        Put(b, at, number);
        Put(b, at + 4, static_cast<std::uint32_t>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) Put(b, at + 8 + 4 * i, values[i]);
    };
    record(21, {1, 100, 0});
    record(19, {});
    return b;
}

TEST(ScriptFile, ReadsTheHeaderAndRecordsWithDefaultsForValuesNotGiven) {
    const auto s = ParseScript(SampleFile());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, 8);
    EXPECT_EQ(s->height, 6);
    EXPECT_EQ(s->background, (std::array<std::uint8_t, 4>{1, 2, 3, 255}));
    EXPECT_EQ(s->name, "grain");
    ASSERT_EQ(s->effects.size(), 2u);
    EXPECT_EQ(s->effects[0].number, 21);
    // The three values in the file equal the defaults of effect 21, so the whole array can be
    // compared at once.
    EXPECT_EQ(s->effects[0].values, DefaultValues(*FindEffect(21)));
    EXPECT_EQ(s->effects[1].values, DefaultValues(*FindEffect(19)));
    // Written back and read again, the script is the same.
    const auto bytes = WriteScript(*s);
    ASSERT_TRUE(bytes);
    const auto again = ParseScript(*bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->effects[1].values, s->effects[1].values);
    EXPECT_EQ(again->name, "grain");
}

TEST(ScriptFile, RefusesEveryMalformedField) {
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // Offsets below 100 hit the header; 100 and 104 are the first record's effect number and value
    // count. With a value count of 4 that record takes the next one's number as its fourth value
    // and ends at 124, leaving 4 bytes where a record needs at least 8.
    const Case cases[] = {
        {"magic", 0, 0x31465349 + 1},
        {"version 2", 4, 2},
        {"version 0", 4, 0},
        {"count 0", 8, 0},
        {"count 65", 8, 65},
        {"count of 3 with 2 records", 8, 3},
        {"count -1", 8, 0xFFFFFFFF},
        {"flags", 12, 1},
        {"width 0", 16, 0},
        {"width 10001", 16, 10001},
        {"negative height", 20, 0x80000000},
        {"unknown effect", 100, 7},
        {"value count 25", 104, 25},
        {"negative value count", 104, 0xFFFFFFFF},
        {"value count past the end", 104, 4},
    };
    for (const Case& c : cases) {
        auto b = SampleFile();
        Put(b, c.at, c.value);
        EXPECT_FALSE(ParseScript(b)) << c.what;
    }
    auto longer = SampleFile();
    longer.push_back(0);
    EXPECT_FALSE(ParseScript(longer)) << "a byte after the last record";
    // Cut anywhere, the file is refused (and never read past its end: the sanitizer build
    // checks that).
    const auto whole = SampleFile();
    // The cut at 120 falls exactly between the records, where just the header's count of 2 tells
    // that one is missing.
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(ParseScript(std::span(whole.data(), n))) << "cut to " << n << " bytes";
}

TEST(ScriptFile, WriterRefusesWhatTheReaderWould) {
    Script s;
    EXPECT_FALSE(WriteScript(s)) << "no effect";
    s.effects.push_back({19, DefaultValues(*FindEffect(19))});
    EXPECT_TRUE(WriteScript(s));
    s.name.assign(73, 'x');
    EXPECT_FALSE(WriteScript(s)) << "name of 73 bytes";
    s.name.assign(72, 'x');
    const auto bytes = WriteScript(s);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ParseScript(*bytes)->name.size(), 72u) << "a name filling its field has no terminator";
    s.width = 0;
    EXPECT_FALSE(WriteScript(s));
    // The width is made valid again so that the last refusal can come from the effect number
    // alone.
    s.width = 1;
    s.effects[0].number = 7;
    EXPECT_FALSE(WriteScript(s));
}

class ScriptFileOnDisk : public ::testing::Test {
  protected:
    void TearDown() override { std::remove(path_.c_str()); }
    const char* Write(const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary, so the file is flushed and closed before the path is handed
        // out.
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path_.c_str();
    }
    std::string path_ = ::testing::TempDir() + "orv_script_file_test.isf";
};

// The loaded script draws its picture: the background, then its effects in order.
TEST_F(ScriptFileOnDisk, LoadHeaderAndExecuteDrawTheScriptsPicture) {
    auto b = SampleFile();
    // The count must drop together with the second record, or the file would end too early. Offset
    // 108 is value 0 of the remaining one.
    Put(b, 8, 1);
    b.resize(100 + 8 + 12);  // effect 21 alone, disabled: the picture is the background
    Put(b, 108, 0);
    const char* path = Write(b);
    EffectRun run;
    ScriptHeader header{};
    EXPECT_FALSE(run.LoadScriptFromFile(path)) << "before Start";
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.LoadScriptFromFile(path));
    ASSERT_TRUE(run.ReadScriptHeaderFromFile(path, header));
    EXPECT_EQ(0, std::memcmp(header.data(), b.data(), 100));
    std::vector<std::uint8_t> canvas(8 * 6 * 4, 9);
    const kit::ImageView view{canvas.data(), 8, 6, 4, 32};
    EXPECT_FALSE(run.ExecuteScript(view)) << "InitBuffers not called";
    run.InitBuffers();
    // 6 x 8 needs the same 192 bytes as 8 x 6, so the refusal has to come from comparing the
    // sides.
    EXPECT_FALSE(run.ExecuteScript({canvas.data(), 6, 8, 4, 24})) << "another size";
    EXPECT_EQ(canvas[0], 9);
    ASSERT_TRUE(run.ExecuteScript(view));
    for (std::size_t i = 0; i < canvas.size(); i += 4)
        EXPECT_EQ(std::vector<std::uint8_t>(canvas.begin() + i, canvas.begin() + i + 4),
                  (std::vector<std::uint8_t>{1, 2, 3, 255}));
    run.Finish();
    EXPECT_FALSE(run.ExecuteScript(view)) << "nothing survives Finish";
}

TEST_F(ScriptFileOnDisk, AMissingOrMalformedFileKeepsTheScriptBeingBuilt) {
    EffectRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.AddEffect(19, 1));
    ScriptHeader header;
    // Filled with nonzero bytes to show that a failed read clears the header.
    header.fill(7);
    EXPECT_FALSE(run.LoadScriptFromFile("/nonexistent/script.isf"));
    EXPECT_FALSE(run.LoadScriptFromFile(nullptr));
    EXPECT_FALSE(run.ReadScriptHeaderFromFile("/nonexistent/script.isf", header));
    EXPECT_EQ(header, ScriptHeader{});
    auto b = SampleFile();
    b[0] = 'X';
    EXPECT_FALSE(run.LoadScriptFromFile(Write(b)));
    EXPECT_FALSE(run.LoadScriptFromFile(::testing::TempDir().c_str())) << "a folder";
    ASSERT_EQ(run.script().effects.size(), 1u);
    EXPECT_EQ(run.script().effects[0].number, 19);
    // With the buffers ready, the missing script is what is left to refuse the run.
    run.InitBuffers();
    std::vector<std::uint8_t> canvas(4, 0);
    EXPECT_FALSE(run.ExecuteScript({canvas.data(), 1, 1, 4, 4})) << "no script was loaded";
}

}  // namespace
}  // namespace orv::script
