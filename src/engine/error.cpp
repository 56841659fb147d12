/*
 * Measures the text first, then clears the whole field, so nothing of a longer earlier message
 * survives.
 */
#include "engine/error.h"

#include <cstring>

namespace orv {

void SetLastError(EngineState& s, const char* text) {
    std::size_t n = 0;
    if (text != nullptr) {
        while (n < kLastErrorLength - 1 && text[n] != '\0') ++n;
    }
    std::memset(s.LastError, 0, sizeof s.LastError);
    if (n != 0) std::memcpy(s.LastError, text, n);
}

}  // namespace orv
