/*
 * Reads a C header's text and turns its export declarations into descriptions from which a caller
 * can build calls at run time. ParseHeader walks the text once, steps over preprocessor lines,
 * remembers the latest block comment and takes each declaration from the export macro to the next
 * semicolon. A declaration is first brought to one spelling of blanks and stars, because the type
 * tests compare text exactly. Its parameter list is then cut at the commas, each piece becoming a
 * name and a value type; one piece that fails drops the whole declaration.
 */
#include "header_exports.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace orv::stress {

namespace {

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Collapses runs of white space to one blank and puts pointer stars against the type.
std::string Normalise(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else if (c == '*') {
            // Dropping the blank before a star gives "const char * s" and "const char *s" the same
            // type text, "const char*".
            if (!out.empty() && out.back() == ' ') out.pop_back();
            out += '*';
        } else {
            out += c;
        }
    }
    return Trim(out);
}

// The match is exact and *type is left alone when nothing matches.
bool ScalarType(const std::string& t, ValueType* type) {
    static const struct {
        const char* text;
        ValueType type;
    } kScalars[] = {{"void", ValueType::Void},      {"int32_t", ValueType::Int32},   {"uint32_t", ValueType::UInt32},
                    {"int16_t", ValueType::Int16},  {"uint16_t", ValueType::UInt16}, {"int8_t", ValueType::Int8},
                    {"uint8_t", ValueType::UInt8},  {"int64_t", ValueType::Int64},   {"uint64_t", ValueType::UInt64},
                    {"float", ValueType::Float},    {"double", ValueType::Double},   {"int", ValueType::Int32},
                    {"unsigned", ValueType::UInt32}};
    for (const auto& s : kScalars)
        if (t == s.text) {
            *type = s.type;
            return true;
        }
    return false;
}

// "const uint8_t* rgba" -> the parameter; false for a type the host cannot pass.
bool ParseParameter(const std::string& text, Parameter* p) {
    const std::string t = Normalise(text);
    std::size_t nameStart = t.size();
    // Walking back over the identifier splits "const char*name" as well as "const char* name".
    while (nameStart > 0 && (std::isalnum(static_cast<unsigned char>(t[nameStart - 1])) || t[nameStart - 1] == '_'))
        --nameStart;
    p->name = t.substr(nameStart);
    p->typeText = Trim(t.substr(0, nameStart));
    // An unnamed "int32_t" reads as a name without a type, an unnamed "uint8_t*" as a type without
    // a name; both are refused.
    if (p->name.empty() || p->typeText.empty()) return false;
    if (p->typeText.back() == '*') {
        p->type = ValueType::Pointer;
        p->isConst = p->typeText.rfind("const ", 0) == 0;
        p->isString = p->typeText == "const char*";
        return true;
    }
    return ScalarType(p->typeText, &p->type) && p->type != ValueType::Void;
}

}  // namespace

HeaderInfo ParseHeader(const std::string& text, std::vector<std::string>* skipped) {
    HeaderInfo info;
    std::set<std::string> quoted;
    // Kept until the next block comment, so declarations that follow one comment share it.
    std::string lastComment;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            // An unterminated comment runs to the end of the text.
            lastComment = text.substr(i + 2, (end == std::string::npos ? text.size() : end) - i - 2);
            for (std::size_t q = lastComment.find('"'); q != std::string::npos;) {
                const std::size_t close = lastComment.find('"', q + 1);
                if (close == std::string::npos) break;
                const std::string s = lastComment.substr(q + 1, close - q - 1);
                if (s.find('\n') == std::string::npos) quoted.insert(s);
                q = lastComment.find('"', close + 1);
            }
            i = end == std::string::npos ? text.size() : end + 2;
            continue;
        }
        if (text[i] == '#') {  // preprocessor lines, the export macros' definitions among them
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        if (text.compare(i, 10, "ORV_EXPORT") != 0) {
            ++i;
            continue;
        }
        const std::size_t end = text.find(';', i);
        if (end == std::string::npos) break;
        const std::string decl = Normalise(text.substr(i + 10, end - i - 10));
        i = end + 1;
        const std::size_t call = decl.find("ORV_CALL");
        const std::size_t open = decl.find('('), close = decl.rfind(')');
        if (call == std::string::npos || open == std::string::npos || close == std::string::npos || open < call)
            continue;
        ExportDecl e;
        // For "int32_t ORV_CALL ORV_Undo(void)" call is 8 and open is 25, so nine characters from
        // position 16 are taken and trimmed to "ORV_Undo".
        e.name = Trim(decl.substr(call + 8, open - call - 8));
        e.comment = lastComment;
        const std::string result = Trim(decl.substr(0, call));
        bool ok = true;
        // Must come before the general star test, which would also accept this text but not mark
        // the result as a string.
        if (result == "const char*") {
            e.result = ValueType::Pointer;
            e.resultIsString = true;
        } else if (!result.empty() && result.back() == '*') {
            e.result = ValueType::Pointer;
        } else {
            ok = ScalarType(result, &e.result);
        }
        std::string params = decl.substr(open + 1, close - open - 1);
        std::size_t from = 0;
        while (ok && Trim(params) != "void" && !Trim(params).empty()) {
            const std::size_t comma = params.find(',', from);
            Parameter p;
            ok = ParseParameter(params.substr(from, comma == std::string::npos ? std::string::npos : comma - from), &p);
            if (ok) e.parameters.push_back(p);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        if (!ok) {
            if (skipped != nullptr) skipped->push_back(e.name.empty() ? decl : e.name);
            continue;
        }
        info.exports.push_back(std::move(e));
    }
    // The set has removed duplicates and sorted the texts, so their order does not depend on their
    // place in the header.
    info.quoted.assign(quoted.begin(), quoted.end());
    return info;
}

}  // namespace orv::stress
