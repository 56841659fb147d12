// The script files the effects read without the host naming them: the charcoal effect's.
#pragma once

#include <string>

namespace orv {

struct EffectScriptSettings {
    // False: the platform's installed charcoal script (os/library_file.h). True: `charcoalPath`,
    // and an empty path means there is none.
    bool charcoalChosen = false;
    std::string charcoalPath;
};

}  // namespace orv
