// Lookups in the constant tables that give things their names: blend modes, resize filters,
// fill and wand modes, mix modes, effects. A table is a constexpr array read by the lookup, the
// dispatch and the tests alike; an entry is either a name (a string) or a record with a `name`
// member, and an entry's position may be its number. Every lookup answers the same way: the
// entry, or none.
//
// Names compare exactly: the whole name, case included ("screen" is not "Screen").
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <string_view>
#include <type_traits>

namespace orv::kit {

// The name of a table entry: the entry itself when it is a string, else its `name` member.
template <class Entry>
constexpr std::string_view EntryName(const Entry& entry) {
    if constexpr (std::is_convertible_v<const Entry&, std::string_view>) {
        return entry;
    } else {
        return entry.name;
    }
}

// The first entry whose key (`key` applied to it: a member pointer or a function) equals
// `wanted`, or none.
template <class Table, class Wanted, class Key>
constexpr auto FindEntry(const Table& table, const Wanted& wanted, Key key) {
    using Entry = std::remove_reference_t<decltype(*std::begin(table))>;
    for (Entry& entry : table)
        if (std::invoke(key, entry) == wanted) return &entry;
    return static_cast<Entry*>(nullptr);
}

// The first entry called `name`, or none (also for a name that is none).
template <class Table>
constexpr auto FindNamed(const Table& table, std::string_view name) {
    return FindEntry(table, name, [](const auto& entry) { return EntryName(entry); });
}
template <class Table>
constexpr auto FindNamed(const Table& table, const char* name) {
    using Entry = std::remove_reference_t<decltype(*std::begin(table))>;
    return name == nullptr ? static_cast<Entry*>(nullptr) : FindNamed(table, std::string_view(name));
}

// The position of a found entry in its table, for tables whose order numbers their entries.
template <class Table, class Entry>
constexpr std::size_t PositionIn(const Table& table, const Entry* entry) {
    return static_cast<std::size_t>(entry - std::data(table));
}

}  // namespace orv::kit
