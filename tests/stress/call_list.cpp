/*
 * Turns a call into one line of text and back. FormatCall writes the arguments through FormatArg;
 * ParseCall reads the name, then hands its position in the line to ParseArg, which moves it past
 * one argument at a time. The two directions have to change together, since the parser tells the
 * kinds apart by the marks the formatter leaves: quotes, a trailing 'f', "buf[" or "blk[".
 */
#include "call_list.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orv::stress {

namespace {

// Bytes outside printable ASCII become \x and two hex digits, so a line break in the text is
// written \x0A and the call stays on one line. The loop variable is unsigned because a negative
// char would print as more than two digits.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

std::string FormatArg(const Arg& a) {
    char text[96];
    switch (a.kind) {
    case Arg::Kind::Int: return std::to_string(a.value);
    case Arg::Kind::Null: return "null";
    case Arg::Kind::String: return Quote(a.text);
    case Arg::Kind::Float:
        if (std::isnan(a.real)) return "nanf";
        if (std::isinf(a.real)) return a.real > 0 ? "inff" : "-inff";
        // Hexadecimal notation keeps the exact bits of a finite float, where a short decimal could
        // round: 0.5 is written 0x1p-1f.
        std::snprintf(text, sizeof text, "%af", static_cast<double>(a.real));
        return text;
    case Arg::Kind::Buffer:
    case Arg::Kind::Block:
        std::snprintf(text, sizeof text, "%s[%zu@%zu#%lld]", a.kind == Arg::Kind::Block ? "blk" : "buf", a.bytes,
                      a.offset, static_cast<long long>(a.value));
        return text;
    }
    return "?";
}

// Reads one argument at s[i], leaving i after it.
bool ParseArg(const std::string& s, std::size_t& i, Arg* a) {
    if (s[i] == '"') {
        std::string text;
        for (++i; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] != '\\') {
                text += s[i];
                continue;
            }
            if (++i >= s.size()) return false;
            // Here i stands on the 'x'. Adding 2 puts it on the second digit, and the loop's own
            // step moves on from there. Other escaped characters stand for themselves, which
            // undoes \" and \\.
            if (s[i] == 'x' && i + 2 < s.size()) {
                text += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            } else {
                text += s[i];
            }
        }
        if (i >= s.size()) return false;
        ++i;
        *a = Arg::String(text);
        return true;
    }
    // The buffer form uses '@' and '#' between its numbers, so none of these end marks falls
    // inside it.
    std::size_t end = i;
    while (end < s.size() && s[end] != ',' && s[end] != ')' && s[end] != ' ') ++end;
    const std::string token = s.substr(i, end - i);
    i = end;
    if (token == "null") {
        *a = Arg::Null();
        return true;
    }
    if (token == "nanf" || token == "inff" || token == "-inff") {
        *a = Arg::Real(token == "nanf" ? NAN : token == "inff" ? INFINITY : -INFINITY);
        return true;
    }
    if (token.rfind("buf[", 0) == 0 || token.rfind("blk[", 0) == 0) {
        std::size_t bytes = 0, offset = 0;
        long long seed = 0;
        if (std::sscanf(token.c_str() + 4, "%zu@%zu#%lld]", &bytes, &offset, &seed) != 3) return false;
        *a = Arg::Buffer(bytes, offset, static_cast<std::uint32_t>(seed), token[1] == 'l');
        return true;
    }
    // Integers are decimal, so a final 'f' can mark a float. strtof stops in front of it:
    // 0x1.8p+1f gives 3.
    if (!token.empty() && token.back() == 'f') {
        *a = Arg::Real(std::strtof(token.c_str(), nullptr));
        return true;
    }
    char* stop = nullptr;
    const long long v = std::strtoll(token.c_str(), &stop, 10);
    // Refuses leftovers such as 12x, and the empty token that a comma right after the bracket
    // gives.
    if (token.empty() || *stop != '\0') return false;
    *a = Arg::Int(v);
    return true;
}

}  // namespace

std::string FormatCall(const Call& call) {
    std::string line = call.name;
    // Appended piece by piece: GCC 12 at -O3 takes `"text" + std::string` for an overlapping copy.
    if (call.name[0] == '@') {
        for (const Arg& a : call.args) {
            line += ' ';
            line += FormatArg(a);
        }
        return line;
    }
    line += '(';
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i != 0) line += ", ";
        line += FormatArg(call.args[i]);
    }
    line += ')';
    return line;
}

// The call is reset first, so after a failure it holds what was read up to there. The error is
// written on failure and left alone on success.
bool ParseCall(const std::string& line, Call* call, std::string* error) {
    *call = Call{};
    std::size_t i = 0;
    while (i < line.size() &&
           (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_' || line[i] == '@' || line[i] == '-'))
        ++i;
    call->name = line.substr(0, i);
    if (call->name.empty()) {
        *error = "no name";
        return false;
    }
    const bool directive = call->name[0] == '@';
    if (!directive) {
        if (i >= line.size() || line[i] != '(') {
            *error = "no '('";
            return false;
        }
        ++i;
    }
    // One loop serves both forms: a call's list stops at ')', a directive's at the end of the
    // line.
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size() || line[i] == ')') break;
        Arg a;
        // ParseArg has already moved i, so the column may lie behind the bad token: F(12x) reports
        // 5.
        if (!ParseArg(line, i, &a)) {
            *error = "bad argument at column " + std::to_string(i);
            return false;
        }
        call->args.push_back(a);
        while (i < line.size() && (line[i] == ' ' || line[i] == ',')) ++i;
    }
    return true;
}

}  // namespace orv::stress
