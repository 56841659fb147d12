/*
 * Stores the host's choice of charcoal script as a flag beside the path, so an empty chosen path
 * differs from no choice.
 */
#include "process/charcoal_script.h"

#include <cstring>

#include "os/library_file.h"

namespace orv {

void SetCharcoalScriptPath(EffectScriptSettings& settings, const char* path) {
    if (path == nullptr) {
        settings = EffectScriptSettings{};
        return;
    }
    // Reading one byte past the limit tells 4095 bytes, which fit, from more.
    const std::size_t length = strnlen(path, kMaxScriptPathBytes + 1);
    if (length > kMaxScriptPathBytes) return;
    settings.charcoalPath.assign(path, length);
    settings.charcoalChosen = true;
}

std::string CharcoalScriptPath(const EffectScriptSettings& settings) {
    return settings.charcoalChosen ? settings.charcoalPath : os::DefaultCharcoalScriptPath();
}

}  // namespace orv
