#include "paint/tip.h"

namespace orv {

// Pictures are not read yet: the scatter and the disc stand.
bool BuildGritPicture(EngineState&, const char*) { return false; }
bool BuildTipPicture(EngineState&, const char*, int) { return false; }

}  // namespace orv
