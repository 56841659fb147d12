/*
 * Converts effect scripts between their line-based text and the Script structure, in both
 * directions. Parsing cuts the comment off a line, picks a branch by its first word and fills one
 * Script as it goes; a value line changes the effect added last, so order matters there. The first
 * bad line ends the parse with its number in the error. Writing prints only the values that differ
 * from an effect's table defaults, and parsing restores the rest by starting from those same
 * defaults.
 */
#include "script_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "script/effect_table.h"

namespace orv::tools {

namespace {

// Takes one whitespace-separated word and accepts it only if the whole word is a decimal number:
// "12x" leaves end on the x and is refused. On failure out keeps its old value.
bool ReadInt(std::istringstream& in, int& out) {
    std::string word;
    if (!(in >> word)) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    // errno catches numbers too big for long; the INT_MIN and INT_MAX tests catch those that fit a
    // 64-bit long but not an int, such as 3000000000.
    if (errno != 0 || end == word.c_str() || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool Finished(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

// A quoted name with \" and \\ escapes, and nothing after it.
bool ReadQuoted(const std::string& line, std::size_t from, std::string& out) {
    const std::size_t open = line.find('"', from);
    if (open == std::string::npos) return false;
    out.clear();
    for (std::size_t i = open + 1; i < line.size(); ++i) {
        const char c = line[i];
        // The character after a backslash is taken literally, whichever it is, so an escaped quote
        // does not end the name.
        if (c == '\\' && i + 1 < line.size()) {
            out += line[++i];
        } else if (c == '"') {
            return line.find_first_not_of(" \t", i + 1) == std::string::npos;
        } else {
            out += c;
        }
    }
    return false;
}

std::string StripComment(const std::string& line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Skips the escaped character, so that \" inside a name does not flip quoted and let a
        // later # in the name cut the line short.
        if (line[i] == '\\' && quoted) {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

}  // namespace

// On failure returns nothing and sets error; on success error is left as it was.
std::optional<script::Script> ParseScriptText(const std::string& text, std::string& error) {
    script::Script s;
    bool sized = false;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    // Captures number by reference, so the message carries the line being read at the time of the
    // call.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, raw)) {
        ++number;
        const std::string line = StripComment(raw);
        std::istringstream in(line);
        std::string word;
        // Blank and comment-only lines are skipped, but they have been counted, so error numbers
        // match the text.
        if (!(in >> word)) continue;
        if (word == "script") {
            if (!ReadQuoted(line, line.find("script") + 6, s.name)) return fail("script wants a quoted name");
            // The limit applies to the name after its escapes are resolved: \" counts as one byte.
            if (s.name.size() > script::kNameBytes) return fail("the name is longer than 72 bytes");
        } else if (word == "size") {
            if (!ReadInt(in, s.width) || !ReadInt(in, s.height) || !Finished(in)) return fail("size wants two numbers");
            if (s.width < 1 || s.height < 1 || s.width > script::kMaxScriptSide || s.height > script::kMaxScriptSide)
                return fail("sizes run from 1 to 10000");
            sized = true;
        } else if (word == "background") {
            int rgba[4];
            for (int& c : rgba)
                if (!ReadInt(in, c) || c < 0 || c > 255) return fail("background wants R G B A, each 0..255");
            if (!Finished(in)) return fail("background wants four numbers");
            // The text gives R G B A but the script stores B, G, R, A: "10 20 30 255" becomes {30,
            // 20, 10, 255}.
            s.background = {static_cast<std::uint8_t>(rgba[2]), static_cast<std::uint8_t>(rgba[1]),
                            static_cast<std::uint8_t>(rgba[0]), static_cast<std::uint8_t>(rgba[3])};
        } else if (word == "effect") {
            int n;
            if (!ReadInt(in, n) || !Finished(in)) return fail("effect wants its number");
            const script::EffectEntry* entry = script::FindEffect(n);
            if (entry == nullptr) return fail("there is no effect " + std::to_string(n));
            if (s.effects.size() >= static_cast<std::size_t>(script::kMaxEffects)) return fail("more than 64 effects");
            s.effects.push_back({n, script::DefaultValues(*entry)});
        } else {
            // The first word was already taken from in and is the index here, so the line is read
            // again from its start: "4 64" gives index 4 and value 64.
            std::istringstream again(line);
            int index, value;
            if (!ReadInt(again, index) || !ReadInt(again, value) || !Finished(again))
                return fail("expected script, size, background, effect or a value line");
            if (s.effects.empty()) return fail("a value comes before any effect");
            if (index < 0 || index >= script::kValueCount) return fail("values are numbered 0 to 23");
            // If an index is repeated within one effect, the last value wins.
            s.effects.back().values[static_cast<std::size_t>(index)] = value;
        }
    }
    // These two checks need the whole text, so they report the number of the last line read, or 0
    // for an empty text.
    if (!sized) return fail("no size line");
    if (s.effects.empty()) return fail("no effect");
    return s;
}

std::string ScriptToText(const script::Script& s) {
    std::ostringstream out;
    out << "script \"";
    for (char c : s.name) {
        // Escapes just the two characters that ReadQuoted would otherwise treat as the end of the
        // name or the start of an escape.
        if (c == '"' || c == '\\') out << '\\';
        out << c;
    }
    // The int{} conversions make the stream print numbers; a std::uint8_t would come out as a
    // character. The indexes 2, 1, 0, 3 turn the stored B, G, R, A back into R G B A.
    out << "\"\nsize " << s.width << ' ' << s.height << "\nbackground " << int{s.background[2]} << ' '
        << int{s.background[1]} << ' ' << int{s.background[0]} << ' ' << int{s.background[3]} << '\n';
    for (const script::ScriptEffect& e : s.effects) {
        const script::EffectEntry* entry = script::FindEffect(e.number);
        out << "\neffect " << e.number << "  # " << (entry ? entry->name : "?") << '\n';
        // An effect the table lacks has no defaults, so its values are compared with a
        // value-initialized set instead.
        const script::EffectValues defaults = entry ? script::DefaultValues(*entry) : script::EffectValues{};
        for (int k = 0; k < script::kValueCount; ++k)
            if (e.values[static_cast<std::size_t>(k)] != defaults[static_cast<std::size_t>(k)])
                out << "  " << k << ' ' << e.values[static_cast<std::size_t>(k)] << '\n';
    }
    return out.str();
}

}  // namespace orv::tools
