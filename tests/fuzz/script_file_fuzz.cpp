// Fuzz target: the effect script file reader on arbitrary bytes. A script it accepts must
// write back to the same bytes' meaning: written and read again, it is the same script.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "script/script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto script = orv::script::ParseScript(std::span(data, size));
        if (!script) return 0;
        const auto bytes = orv::script::WriteScript(*script);
        if (!bytes) std::abort();
        const auto again = orv::script::ParseScript(*bytes);
        if (!again || again->width != script->width || again->height != script->height || again->name != script->name ||
            again->background != script->background || again->effects.size() != script->effects.size())
            std::abort();
        for (std::size_t i = 0; i < script->effects.size(); ++i)
            if (again->effects[i].number != script->effects[i].number ||
                again->effects[i].values != script->effects[i].values)
                std::abort();
    } catch (const std::bad_alloc&) {}
    return 0;
}
