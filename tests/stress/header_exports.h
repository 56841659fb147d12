// The exports as the public header declares them: the stress host reads the header at run
// time, so every export added there is driven without a change here.
#pragma once

#include <string>
#include <vector>

namespace orv::stress {

enum class ValueType { Void, Int32, UInt32, Int16, UInt16, Int8, UInt8, Int64, UInt64, Float, Double, Pointer };

struct Parameter {
    ValueType type = ValueType::Int32;
    std::string typeText;  // as written, e.g. "const uint8_t*"
    std::string name;
    bool isConst = false;   // a pointer to const: the call must not write through it
    bool isString = false;  // const char*
};

struct ExportDecl {
    std::string name;
    ValueType result = ValueType::Void;
    bool resultIsString = false;
    std::vector<Parameter> parameters;
    std::string comment;  // the comment block above the declaration
};

struct HeaderInfo {
    std::vector<ExportDecl> exports;
    std::vector<std::string> quoted;  // every "..." text of the header's comments, once each
};

// Parses the header's ORV_EXPORT declarations. A declaration whose type the host does not know
// is listed in `skipped` and left out.
HeaderInfo ParseHeader(const std::string& text, std::vector<std::string>* skipped);

}  // namespace orv::stress
