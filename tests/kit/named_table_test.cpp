#include "kit/named_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "draw/fill.h"
#include "mask/selection.h"
#include "process/geometry.h"

namespace orv::kit {
namespace {

struct Entry {
    const char* name;
    int code;
};
constexpr Entry kEntries[] = {{"Flood", 1}, {"Flood to Alpha", 2}, {"", 3}, {"Flood", 4}};
constexpr std::array<std::string_view, 3> kNames = {"Normal", "Multiply", "Screen"};

// The lookups are usable where a constant is needed.
static_assert(FindNamed(kEntries, "Flood to Alpha")->code == 2);
static_assert(PositionIn(kNames, FindNamed(kNames, "Screen")) == 2);
static_assert(FindEntry(kEntries, 3, &Entry::code) == &kEntries[2]);

TEST(NamedTable, OnlyTheWholeNameWithItsCaseFindsAnEntry) {
    const struct {
        const char* name;
        const Entry* found;
    } cases[] = {
        {"Flood to Alpha", &kEntries[1]},
        {"Flood", &kEntries[0]},  // the first of two entries of one name
        {"", &kEntries[2]},
        {"flood", nullptr},
        {"Flood to alpha", nullptr},
        {"Flood ", nullptr},
        {"Floo", nullptr},
        {"Flood to Alpha2", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(FindNamed(kEntries, c.name), c.found) << (c.name ? c.name : "(none)");
    EXPECT_EQ(FindNamed(kNames, "Multiply"), &kNames[1]);
    EXPECT_EQ(FindNamed(kNames, "multiply"), nullptr);
    EXPECT_EQ(FindEntry(kEntries, 9, &Entry::code), nullptr);
}

// Every name of the engine's mode and filter tables finds its own entry, so no name is given
// twice and no entry is hidden behind another (the blend and mix mode tables are checked where
// they are defined).
template <class Table>
void ExpectEveryNameFindsItself(const Table& table) {
    for (const auto& entry : table) {
        const std::string name(EntryName(entry));
        EXPECT_EQ(FindNamed(table, name.c_str()), &entry) << name;
    }
}

TEST(NamedTable, TheEnginesNameTablesHoldEachNameOnce) {
    ExpectEveryNameFindsItself(kResizeFilterNames);
    ExpectEveryNameFindsItself(kFillModes);
    ExpectEveryNameFindsItself(kWandModes);
}

}  // namespace
}  // namespace orv::kit
