#include "kit/kit.h"

namespace orv::kit {

bool Initialize() { return true; }

void Exit() {}

}  // namespace orv::kit
