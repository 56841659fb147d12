/*
 * Starting reseeds the shared generator and reports success; stopping does nothing.
 */
#include "kit/kit.h"

#include "kit/random_keys.h"

namespace orv::kit {

bool Initialize() {
    SeedKitGenerator();
    return true;
}

void Exit() {}

}  // namespace orv::kit
